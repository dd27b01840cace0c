#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The fonts that draw the game's ten languages. No font file is kept with the game: the faces are the
// system's (installed by scripts/setup), found by their usual paths. Each language has a chain of faces
// and every character is drawn with the first face of the chain that has it, so a Thai or Chinese name
// inside an English line still shows.
class Fonts {
public:
    struct Face {
        std::string name;  // "Latin", "Thai", "CJK"
        std::string path;  // the font file; "" when none of its candidates is installed
        int index = 0;     // face inside a collection file
    };
    // A stretch of text drawn with one face.
    struct Run {
        std::string text;  // UTF-8
        int face = -1;     // index in Faces(), -1 when no face has the characters
    };
    struct Metrics {
        float width = 0.0f;   // widest line, pixels
        float height = 0.0f;  // all lines, pixels
        int lines = 0;
    };

    static const std::vector<Face>& Faces();
    // The face order for a language name ("Thai", "Korean", "Chinese", "English"...), code ("th", "kr", "cn")
    // or the name of the face it starts with ("Latin", "Thai", "CJK").
    static const std::vector<int>& ChainFor(std::string_view language);
    // The face drawing a character for a language, -1 when none has it.
    static int FaceFor(char32_t character, std::string_view language);
    // One line of text cut into runs of one face each.
    static std::vector<Run> Runs(std::string_view line, std::string_view language);
    static Metrics Measure(std::string_view text, float sizePixels, std::string_view language);
    // The line height of a size in pixels.
    static float LineHeight(float sizePixels, std::string_view language);

    // The TTF handle of a face at a size, for the window backend (an opaque TTF_Font*; none when the face is
    // not installed). Handles live until ShutDown.
    static void* Handle(int face, int sizePixels);
    static void ShutDown();
};

}  // namespace engine
