// halvorn-bundle: packs a content folder into a bundle file, or writes the "packages" manifest of a bundle folder.
#include "engine/assets/BundlePacker.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <string>

namespace {

// Turns one command line into one call of the bundle packer and an exit code. What the packer logs
// reaches a subscriber in main, which prints each message to stderr and remembers whether one was
// an error. Success therefore needs two things: the packer returned true and no error was logged
// on the way. Command-line mistakes skip the log and go through Usage, while the help text goes to
// stdout and counts as success.
const char* kHelp = R"(Usage:
  halvorn-bundle SOURCE_DIR OUT_FILE
      Packs SOURCE_DIR into the bundle file OUT_FILE.
  halvorn-bundle --manifest OUT_FILE BUNDLE_DIR
      Writes the manifest bundle (normally BUNDLE_DIR/packages) listing, for every bundle file in
      BUNDLE_DIR, all the bundles it needs loaded first.
  halvorn-bundle --help
      Shows this text.

A bundle is one file named "{name}.{variant}" in lower case, for example "garage.client". The game looks
bundles up by that file name. SOURCE_DIR holds a bundle.json and the files it names:

  {
    "name": "garage.client",
    "dependencies": ["common.shared"],
    "assets": [
      {"name": "GarageRoot", "type": "Template", "payload": {"name": "GarageRoot", "children": []}},
      {"name": "Camo", "type": "Texture", "file": "textures/camo.png"}
    ]
  }

  name          the bundle's file name, lower case.
  dependencies  bundles whose assets this one uses (their file names); they are loaded before it.
  assets        in order; the game often takes the first one. Each has a unique "name", a "type", and
                either an inline "payload" (JSON) or a "file" inside SOURCE_DIR. File paths are relative,
                use '/', and may not contain ".." or start with '/'.

Types:
  Text                 payload string, or any file (UTF-8 text)
  Texture              file: PNG or JPEG
  AudioClip            file: WAV (PCM 8/16/24/32-bit, or 32-bit float)
  Mesh                 payload {"primitive": "box"|"sphere"|"cylinder"|"capsule"|"plane", "size": {"x","y","z"},
                       "radius", "height"}, or file: OBJ
  Material             {"shader", "color": {"r","g","b","a"}, "floats": {..}, "colors": {..},
                        "textures": {"_MainTex": {"texture": asset name, "scale": {"x","y"}, "offset": {"x","y"}}}}
  Template             an entity: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
                       "scale", "components": [{"type", "fields": {..}}], "children": [entities]}
  Scene                {"settings": {"ambientLight", "fog", "fogColor", "fogDensity"}, "entities": [entities]}
  any other type       a data record the game knows (MapData, VehicleInfo, ...): payload holds its fields

In component fields and data records, a field holding an asset takes the asset's name (found in this bundle,
then in its dependencies); a field holding a sprite (an image's "sprite", a shell kind's "bulletSprite")
takes a Texture's name and shows the whole picture. A field referring to an entity or component of the same
template takes a path: "." for the template's root, "Turret/Gun" for a descendant, "Turret/Gun:GunController"
for a component of it.

A JSON payload may also come from a "file" holding that JSON. Everything is checked the way the game checks
it when loading; files that no asset names are left out with a warning.

Exit status: 0 on success, 1 on any error (nothing is written then).
)";

// Returns the exit code instead of leaving the program, so main can print the problem and finish
// in one return statement.
int Usage(const char* problem) {
    std::fprintf(stderr, "halvorn-bundle: %s\nRun 'halvorn-bundle --help' for usage.\n", problem);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Our own plain lines instead of the engine's log echo: "halvorn-bundle: error: <file>: <field>: <problem>".
    Engine::Debug::SetConsoleEcho(false);
    bool failed = false;
    // Registered before the packer is called, or its first messages would be neither printed nor
    // counted. The lambda writes to main's local variable by reference, so it may only be called
    // while main is running.
    Engine::Debug::Subscribe([&failed](const std::string& message, const std::string&, Engine::LogType type) {
        const char* kind = "";
        // Assert and Exception count as errors too. A warning gets its prefix but leaves the flag
        // alone, so a pack that only warns still exits with 0; a plain log line gets no prefix.
        switch (type) {
            case Engine::LogType::Error:
            case Engine::LogType::Assert:
            case Engine::LogType::Exception:
                kind = "error: ";
                failed = true;
                break;
            case Engine::LogType::Warning: kind = "warning: "; break;
            case Engine::LogType::Log: break;
        }
        std::fprintf(stderr, "halvorn-bundle: %s%s\n", kind, message.c_str());
    });

    // With no arguments this is empty, which leads to the packing branch, where the argument count
    // is refused with the usage message.
    std::string first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    bool ok;
    if (first == "--manifest") {
        // The count includes the program's name: program, --manifest, OUT_FILE and BUNDLE_DIR make
        // 4. The output comes first here, whereas packing takes its source first.
        if (argc != 4) return Usage("--manifest needs OUT_FILE and BUNDLE_DIR");
        ok = Engine::BundlePacker::WriteManifest(argv[2], argv[3]);
    } else {
        // The dash check catches a mistyped option: "--manifets out" also has a count of 3 and
        // would otherwise be packed as a folder of that name. A folder that really starts with a
        // dash can be given as "./-name".
        if (argc != 3 || (!first.empty() && first[0] == '-')) return Usage("expected SOURCE_DIR and OUT_FILE");
        ok = Engine::BundlePacker::Pack(argv[1], argv[2]);
    }
    // Reads as (ok && !failed) ? 0 : 1, so an error that was logged fails the run even when the
    // packer returned true.
    return ok && !failed ? 0 : 1;
}
