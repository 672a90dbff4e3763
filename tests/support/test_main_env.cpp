// Shared test support library; fixture builders live beside this file.
namespace sf::test {
const char* SourceDir() { return SUNFABLE_SOURCE_DIR; }
}  // namespace sf::test
