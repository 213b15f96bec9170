/*
 * Gathers characters in a pending line, which moves to the output when it fills up or a newline
 * comes.
 */
#include "game/services/WrapText.h"

namespace Client::Game {

std::string WrapText(const std::string& text, std::size_t lineLength) {
    std::string out, line;
    auto flush = [&] {
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    for (char c : text) {
        if (c == '\n') {
            flush();
            continue;
        }
        line += c;
        if (line.size() >= lineLength) {
            // With lineLength 8, "abcde fgh" is cut once "abcde fg" is full: the space at index 5
            // is past 4, so "fg" moves down and the space stays above.
            std::size_t cut = line.find_last_of(" /,");
            std::string rest;
            if (cut != std::string::npos && cut > lineLength / 2) {
                rest = line.substr(cut + 1);
                line.resize(cut + 1);
            }
            flush();
            line = rest;
        }
    }
    if (!line.empty()) flush();
    return out;
}

}  // namespace Client::Game
