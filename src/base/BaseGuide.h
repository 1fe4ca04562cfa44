#pragma once
// One step of a tutorial guide, as the screens outside the tutorial see it: the
// guide it belongs to and its place in that guide. The tutorial's own step
// fields (arrows, texts, touch restrictions) come with the tutorial.
class BaseGuide {
public:
    BaseGuide() = default;
    BaseGuide(int guideId, int stepIndex) : n_id(guideId), n_step_index(stepIndex) {}

    // The id of the guide the step belongs to (1001 the tutorial battle, 2001 .. 2009 the later guides).
    int getId() const { return n_id; }
    // The step's number within its guide, from 1.
    int getStepIndex() const { return n_step_index; }

private:
    int n_id = 0;
    int n_step_index = 0;
};
