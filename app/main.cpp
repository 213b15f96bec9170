/*
 * Parses the options, then runs the application unless parsing already yields an exit code.
 */
#include "app/AppOptions.h"
#include "app/Application.h"

int main(int argc, char** argv) {
    Spellkeep::AppOptions options;
    if (auto code = Spellkeep::ParseOptions(argc, argv, options)) return *code;
    return Spellkeep::RunApplication(options);
}
