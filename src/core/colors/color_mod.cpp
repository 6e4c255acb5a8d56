/*
 * Works through the catalogue one group at a time: start draws set the colour state, then textures
 * are recoloured, then records. ColorContext is passed by value but holds references, so state and
 * generator position carry on from each group to the next. The order of the steps therefore
 * matters, as moving one changes the draws that all later steps get.
 */
#include "colors/color_mod.hpp"

#include "colors/file_color_data.hpp"
#include "colors/texture_color.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

constexpr double kInvertChance = 10;

void add_record(FileColorData& targets, const RecordTarget& record) {
    switch (record.kind) {
        case RecordKind::cf1_color: targets.add_cf_one(record.offset); break;
        case RecordKind::cf2_color: targets.add_cf_two(record.offset); break;
        case RecordKind::zero_seven: targets.add_zero_seven(record.offset); break;
        case RecordKind::four_two_four_eight: targets.add_four_two_four_eight(record.offset); break;
        case RecordKind::matrix: targets.add_matrix(record.offset, record.dimension); break;
    }
}

void recolor_group(const ColorGroup& group, DiscImage& disc, ColorContext context) {
    make_start_draws(group, context);
    FileColorData targets(group.file, disc.required_file_data(group.file));
    for (const TextureTarget& texture : group.textures) {
        randomize_texture_color(targets, texture.offset, texture.size, texture.format, context);
    }
    if (const auto& select = group.select_texture) {
        // The select texture may sit in another file, so it gets its own FileColorData. Textures
        // are written at once, so nothing is lost when this object goes at the end of the block.
        FileColorData select_targets(select->file, disc.required_file_data(select->file));
        randomize_texture_color(select_targets, select->offset, select->size, select->format, context);
    }
    // Adding a record copies its bytes, so this comes after the textures are written; a copy taken
    // earlier could put old bytes back over an overlapping texture.
    for (const RecordTarget& record : group.records) add_record(targets, record);
    // Without this flag the records were only read and range-checked: they cause no draws and no
    // writes.
    if (group.randomize_all) targets.randomize_all(context);
}

}  // namespace

void make_start_draws(const ColorGroup& group, ColorContext context) {
    ColorState& state = context.state;
    for (const StartDraw& draw : group.start) {
        switch (draw.kind) {
            case StartDrawKind::method: state.method = context.random.integer_inclusive(0, kHighestMethod); break;
            case StartDrawKind::method_zero: state.method = 0; break;
            case StartDrawKind::offsets: draw_offsets(context, draw.range); break;
            case StartDrawKind::swap: state.swap = context.random.integer_inclusive(0, 3); break;
            case StartDrawKind::invert:
                // Cleared first so that an earlier group's true does not linger when the chance
                // fails.
                state.invert = false;
                if (context.random.percent_chance(kInvertChance)) state.invert = true;
                break;
        }
    }
}

void color_mod(const ColorCatalogue& catalogue, DiscImage& disc, ColorContext context) {
    for (std::size_t i = 0; i < catalogue.groups.size(); ++i) {
        with_context(group_label(i, catalogue.groups[i]), [&] { recolor_group(catalogue.groups[i], disc, context); });
    }
}

}  // namespace pebble
