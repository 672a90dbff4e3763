// Puts a scene's bytecode (written with the SceneBuilder pieces) straight into the live scene
// record, as if the scene file had been loaded, so that interpreter tests run bytecode without
// scene files.
#pragma once

#include <cstdint>
#include <string_view>

namespace sf::test {

// The live scene record holds scene n with this bytecode (a NUL is appended) and the context
// points at offset 0 of it; headerForm 1 reads 10-byte command headers, 2 the 8-byte form.
void InstallSceneImage(int scene, std::string_view bytecode, int headerForm = 2);
// Frees the image and empties the live scene record.
void ReleaseSceneImage();
// Runs the one command of bytes (scene 1) through the dispatch as the main loop does, its
// parameter strings freed after it. With readsAll the position must end after the command, as it
// does unless the command stops the scene as unhandled.
void DispatchCommandImage(std::string_view bytes, bool readsAll = true);

}  // namespace sf::test
