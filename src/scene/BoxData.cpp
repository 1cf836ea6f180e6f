#include "scene/BoxData.h"

#include <cstdlib>

#include "platform/Message.h"
#include "resources/AssetLoader.h"

namespace {

// The pictures that strike; a line for any other number is never looked up.
const std::int32_t kBoxedPictures[] = {2, 5, 9, 15, 26, 27, 28, 39, 41};

// Splits at every single space: two spaces in a row make an empty field, a space at
// the very end adds none, an empty line gives none.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t space = line.find(' ', start);
        if (space == std::string::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return fields;
}

}  // namespace

BoxData::BoxData(AssetLoader* loader)
    : boxedPictures(std::begin(kBoxedPictures), std::end(kBoxedPictures)) {
    if (loader) loader->readLines("gfx\\player\\boxdata.txt", lines);
}

bool BoxData::hasBox(std::int32_t picture) const {
    if (picture == 0) return false;
    for (const std::int32_t boxed : boxedPictures) {
        if (boxed == picture) return true;
    }
    return false;
}

bool BoxData::getBox(std::int32_t picture, HitBox& out) const {
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = splitFields(line);
        // A line too short to hold a box, or one whose corners are the wrong way
        // round, is passed over as if it were not there.
        if (fields.size() < 5) continue;
        if (std::atoi(fields[0].c_str()) != picture) continue;
        HitBox box;
        box.x1 = std::atoi(fields[1].c_str());
        box.y1 = std::atoi(fields[2].c_str());
        box.x2 = std::atoi(fields[3].c_str());
        box.y2 = std::atoi(fields[4].c_str());
        if (box.x2 < box.x1 || box.y2 < box.y1) continue;
        out = box;
        return true;
    }
    platform::showMessage("Failed to load HitmapRect for " + std::to_string(picture));
    return false;
}
