#include "platform/backend.h"

int main() {
  sf::platform::SelectBackend();
  return 0;
}
