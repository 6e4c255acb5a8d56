/*
 * Checks a record's byte count and hands the bytes back, so a constructor can pass them straight
 * to its base.
 */
#include "events/event_record.hpp"

#include <string>

#include "util/error.hpp"

namespace pebble {

Bytes EventRecord::sized(Bytes data, std::size_t size, std::string_view class_name) {
    if (data.size() != size) {
        throw Error(std::string(class_name) + " needs " + std::to_string(size) + " bytes, not " +
                    std::to_string(data.size()));
    }
    return data;
}

}  // namespace pebble
