#pragma once
// A living thing of the stage: it moves on once per animation step in every state,
// draws itself over the stage picture.  The stage keeps its living things in one
// list, in the order they are drawn.
class StageLife {
public:
    virtual ~StageLife() = default;

    // One animation step.
    virtual void step() = 0;
    virtual void draw() const = 0;
};
