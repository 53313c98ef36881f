// Compiled only to make the precompiled GoogleTest header that every test program shares.
