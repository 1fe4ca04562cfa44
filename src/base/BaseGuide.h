#pragma once
// One row of the guide table: one step of a tutorial guide. The rows of a guide
// repeat the guide-wide fields (type, count, condition, completion type); the
// manager reads them from whichever row it holds. Other screens read only the
// guide id and the step index of the current step.
#include <array>
#include <memory>
#include <string>

namespace g_enum_n_guide_type {
enum : int { SEQUENCE = 1, TRIGGER = 2 };
}

namespace g_enum_n_step_type {
enum : int { PAUSE_TIME = 1, BUTTON = 2, TIPS = 3, SCENE = 4, BUTTON_NO_MUST = 5, BATTLE_SCENE = 6, JUMP_STEP = 7 };
}

namespace g_enum_n_condition_type {
enum : int { GUIDE_FINISH = 1, GENERALS_LEVEL = 2, PLAYER_LEVEL = 3 };
}

namespace g_enum_n_arrow_position_type {
enum : int { SCENE = 1, NODE = 2 };
}

namespace g_enum_n_face {
enum : int { DEFAULT = 1, LAUGH = 2, SMILE = 3, SURPRISED = 4, BRANCH = 5 };
}

// The progress string's positions: entry i (from 0) is the guide of character i + 1,
// and the named completion types are those positions less one.
namespace g_enum_n_complete_type {
inline constexpr std::array<int, 9> guideIds = {1001, 2001, 2002, 2003, 2004, 2005, 2006, 2008, 2009};
enum : int {
    fight_one = 0,
    gacha = 1,
    fight_confing = 2,
    fight_two = 3,
    generals_equipment = 4,
    fight_three = 5,
    generals_grade_up = 6,
    generals_skill_up = 7,
    touch_fight = 8,
};
} // namespace g_enum_n_complete_type

class BaseGuide {
public:
    BaseGuide() = default;
    BaseGuide(int guideId, int stepIndex) : n_id(guideId), n_step_index(stepIndex) {}
    // An empty record holding every default.
    static std::shared_ptr<BaseGuide> create() { return std::make_shared<BaseGuide>(); }

#define VELMORA_GUIDE_FIELD(Type, Name, field)                                                                        \
    const Type& get##Name() const { return field; }                                                                   \
    void set##Name(const Type& v) { field = v; }
    // The guide id (1001 the tutorial battle, 2001 .. 2009 the later guides).
    VELMORA_GUIDE_FIELD(int, Id, n_id)
    VELMORA_GUIDE_FIELD(int, Type, n_type)
    VELMORA_GUIDE_FIELD(int, CompleteType, n_complete_type)
    VELMORA_GUIDE_FIELD(int, Priority, n_priority)
    // The step's number within its guide, from 1.
    VELMORA_GUIDE_FIELD(int, StepIndex, n_step_index)
    VELMORA_GUIDE_FIELD(int, StepType, n_step_type)
    // -1: a repeatable guide.
    VELMORA_GUIDE_FIELD(int, Count, n_count)
    VELMORA_GUIDE_FIELD(double, PauseTime, n_pause_time)
    VELMORA_GUIDE_FIELD(int, SceneId, n_scene_id)
    VELMORA_GUIDE_FIELD(int, ConditionType, n_condition_type)
    VELMORA_GUIDE_FIELD(int, ConditionParam1, n_condition_param1)
    VELMORA_GUIDE_FIELD(int, ConditionParam2, n_condition_param2)
    VELMORA_GUIDE_FIELD(int, FaceType, n_face_type)
    VELMORA_GUIDE_FIELD(double, FacePositionX, n_face_position_x)
    VELMORA_GUIDE_FIELD(double, FacePositionY, n_face_position_y)
    VELMORA_GUIDE_FIELD(std::string, ButtonName, s_button_name)
    VELMORA_GUIDE_FIELD(int, ButtonIndex, n_button_index)
    VELMORA_GUIDE_FIELD(int, ArrowPositionType, n_arrow_position_type)
    VELMORA_GUIDE_FIELD(double, ArrowRotation, n_arrow_rotation)
    VELMORA_GUIDE_FIELD(double, ArrowPositionX, n_arrow_position_x)
    VELMORA_GUIDE_FIELD(double, ArrowPositionY, n_arrow_position_y)
    // "" or "null": no text box.
    VELMORA_GUIDE_FIELD(std::string, TextInfo, s_text_info)
    VELMORA_GUIDE_FIELD(double, TextBoxPositionX, n_text_box_position_x)
    VELMORA_GUIDE_FIELD(double, TextBoxPositionY, n_text_box_position_y)
#undef VELMORA_GUIDE_FIELD

private:
    int n_id = 1;
    int n_type = g_enum_n_guide_type::SEQUENCE;
    int n_complete_type = 0;
    int n_priority = 1;
    int n_step_index = 1;
    int n_step_type = g_enum_n_step_type::PAUSE_TIME;
    int n_count = 1;
    double n_pause_time = 0;
    int n_scene_id = -1;
    // No condition: never qualifies.
    int n_condition_type = 0;
    int n_condition_param1 = 1;
    int n_condition_param2 = 1;
    int n_face_type = g_enum_n_face::DEFAULT;
    double n_face_position_x = 0;
    double n_face_position_y = 0;
    std::string s_button_name;
    int n_button_index = 0;
    int n_arrow_position_type = g_enum_n_arrow_position_type::SCENE;
    double n_arrow_rotation = 0;
    double n_arrow_position_x = 0;
    double n_arrow_position_y = 0;
    std::string s_text_info;
    double n_text_box_position_x = 0;
    double n_text_box_position_y = 0;
};
