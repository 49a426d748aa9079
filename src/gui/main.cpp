#include "app/startup.h"

int main(int argc, char** argv) {
  return reelnest::gui::run_reelnest(argc, argv);
}
