// vorrakin: the game. See `vorrakin --help`.
#include <exception>
#include <iostream>

#include "app/game_app.h"
#include "app/headless_frontend.h"
#include "app/options.h"

int main(int argc, char** argv) {
    vk::OptionsResult parsed = vk::parse_options(argc, argv);
    std::cout << parsed.output;
    std::cerr << parsed.error;
    if (!parsed.run) return parsed.exit_code;

    // Comes after parsing, so --help or a bad flag has already returned; from here Ctrl-C sets a
    // flag instead of killing the process.
    vk::install_stop_signals();
    try {
        return vk::GameApp(std::move(parsed.options), std::cout, std::cerr).run();
    } catch (const std::exception& error) {
        std::cerr << "vorrakin: stopped by an unexpected error: " << error.what() << '\n';
        // A status of its own, distinct from those run() returns.
        return vk::kUnexpectedError;
    }
}
