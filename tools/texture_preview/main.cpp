// pebblestorm-texture-preview SOURCE OUTPUT DIR: pictures of recoloured textures, before and after.
#include <CLI/CLI.hpp>
#include <iostream>

#include "texture_preview.hpp"
#include "util/program_folder.hpp"

int main(int argc, char** argv) {
    CLI::App app{
        "Writes PNG pictures of the largest CMPR, RGB5A3 and RGBA8 texture of the colour catalogue, "
        "as the source has it and as the output image has it. Started outside the program's folder, it finds "
        "the folder as a run does.",
        "pebblestorm-texture-preview"};
    std::string source, output, folder;
    app.add_option("SOURCE", source, "the source image")->required();
    app.add_option("OUTPUT", output, "an image the program wrote from it")->required();
    app.add_option("DIR", folder, "where the pictures go (created when missing)")->required();
    CLI11_PARSE(app, argc, argv);
    try {
        // As a run finds its files: the catalogue and the kit stand in the program's folder.
        pebble::enter_program_folder({&source, &output, &folder});
        for (const auto& path : pebble::preview::write_texture_previews(source, output, folder)) {
            std::cout << "Wrote " << path.string() << '\n';
        }
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
