#pragma once
// The page that shows what RED knows, reached from the menu: each attack by name with
// the distances RED has it from in front of the player and from behind, the ones the
// player taught it apart from those it was built with.
#include <allegro.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "cpu/AttackInfo.h"

class AttackKnowledge;

class KnowledgePage {
public:
    // One attack RED can throw: its move and the distances (drawing positions apart, in
    // pixels, sorted) from each side, built-in and taught apart.
    struct Row {
        std::int32_t move = 0;
        std::vector<std::int32_t> frontBuiltIn, frontTaught, behindBuiltIn, behindTaught;
    };

    // builtIn: the lines of the built-in pack, which tell what RED was built with.
    explicit KnowledgePage(const std::vector<std::string>& builtIn);

    // The rows for these records, by move number; a record that is not in the built-in
    // pack was taught by the player.
    std::vector<Row> rows(const std::vector<AttackInfo>& records) const;
    bool taught(const AttackInfo& record) const;

    // The page over what target shows.
    void draw(BITMAP* target, FONT* font, const AttackKnowledge& knowledge) const;

    // Distances as the page writes them: runs closer than 13 px apart as "a-b",
    // joined by commas, cut with ".." to at most maxChars characters.
    static std::string spans(const std::vector<std::int32_t>& distances, std::size_t maxChars);

private:
    std::unordered_set<std::string> builtInLines;
};
