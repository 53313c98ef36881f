// The page with a fault in the game's sound: the first tone throws an arithmetic fault, as a
// fault anywhere in the game would, so the browser tests can see how the page shows a crash.

#include "console/faults.hpp"
#include "web/page_run.hpp"
#include "web/web_backend.hpp"

namespace {

class FaultOnTone : public telva::Backend {
 public:
  explicit FaultOnTone(telva::Backend& inner) : inner_(inner) {}
  void present(const telva::Screen& screen) override { inner_.present(screen); }
  std::optional<telva::Input> takeInput() override { return inner_.takeInput(); }
  void sleep(double seconds, bool stopOnKey, double requested) override {
    inner_.sleep(seconds, stopOnKey, requested);
  }
  void waitForInput() override { inner_.waitForInput(); }
  void tone(int, int) override { throw telva::Fault(telva::fault::kOverflow, "tone"); }
  double secondsSinceMidnight() override { return inner_.secondsSinceMidnight(); }

 private:
  telva::Backend& inner_;
};

}  // namespace

int main() {
  telva::web::WebBackend page;
  FaultOnTone faulty(page);
  return telva::web::runPage(page, faulty);
}
