#error "game code must reach the terminal through the console services only"
