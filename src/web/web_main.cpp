// The page's program.

#include "web/page_run.hpp"
#include "web/web_backend.hpp"

// The page is its own console, with nothing in front.
int main() {
  telva::web::WebBackend page;
  return telva::web::runPage(page, page);
}
