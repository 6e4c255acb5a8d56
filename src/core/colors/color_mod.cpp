#include "colors/color_mod.hpp"

#include "colors/file_color_data.hpp"
#include "colors/texture_color.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

constexpr double kInvertChance = 10;

void add_record(FileColorData& targets, const RecordTarget& record) {
    switch (record.kind) {
        case RecordKind::CF1Color: targets.add_cf_one(record.offset); break;
        case RecordKind::CF2Color: targets.add_cf_two(record.offset); break;
        case RecordKind::ZeroSeven: targets.add_zero_seven(record.offset); break;
        case RecordKind::FourTwoFourEight: targets.add_four_two_four_eight(record.offset); break;
        case RecordKind::Matrix: targets.add_matrix(record.offset, record.dimension); break;
    }
}

void recolor_group(const ColorGroup& group, DiscImage& disc, ColorContext context) {
    make_start_draws(group, context);
    FileColorData targets(group.file, disc.required_file_data(group.file));
    for (const TextureTarget& texture : group.textures) {
        randomize_texture_color(targets, texture.offset, texture.size, texture.format, context);
    }
    if (const auto& select = group.select_texture) {
        FileColorData select_targets(select->file, disc.required_file_data(select->file));
        randomize_texture_color(select_targets, select->offset, select->size, select->format, context);
    }
    for (const RecordTarget& record : group.records) add_record(targets, record);
    if (group.randomize_all) targets.randomize_all(context);
}

}  // namespace

void make_start_draws(const ColorGroup& group, ColorContext context) {
    ColorState& state = context.state;
    for (const StartDraw& draw : group.start) {
        switch (draw.kind) {
            case StartDrawKind::Method: state.method = context.random.integer_inclusive(0, kHighestMethod); break;
            case StartDrawKind::MethodZero: state.method = 0; break;
            case StartDrawKind::Offsets: draw_offsets(context, draw.range); break;
            case StartDrawKind::Swap: state.swap = context.random.integer_inclusive(0, 3); break;
            case StartDrawKind::Invert:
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
