#pragma once
// The newbie tutorial: a step machine over the guide table. It never watches the
// screens; it moves only when called (the scene switcher, a screen after its guided
// button acted, the dialog's tap, the battle's tutorial points, the global tick's
// pause timer), and acts on the screen through its overlays (the arrow, the text
// box, the full-screen dialog) and the touch lock that leaves one button live.
#include <memory>
#include <string>
#include <vector>

#include "SceneValue.h"
#include "base/BaseGuide.h"
#include "engine/Json.h"
#include "engine/Node.h"

class BaseGenerals;

using GuideRows = std::vector<std::shared_ptr<BaseGuide>>;

class ManagerGuide {
public:
    ManagerGuide() = default;
    virtual ~ManagerGuide() = default;

    // The instance in g_managerguide, made (and its table read) on first use.
    static ManagerGuide& getInstance();
    // Forgets it: the tutorial's step state goes with it.
    static void clear();

    // True closes the tutorial for the rest of the run (the title's skip item sets it,
    // and so does a guided button that is not on its screen).
    static bool b_guide_close;
    // The progress string: one "0"/"1" per guide; "" until a login sets it.
    std::string s_complete_value;

    // The character values of the progress string.
    struct enum_n_guide_status {
        static constexpr char complete = '1';
        static constexpr char doing = '0';
    };
    // Deeper nested calls (finish -> chain -> scene step -> the switcher's call ...) stop with an error:
    // a table whose scene steps chain into themselves would otherwise overflow the stack.
    static constexpr int kMaxNesting = 32;

    // Reads "Guide.json" and registers the arrow's animation.
    void init();
    // The rows of a table (tests and the fuzz target feed their own): every row makes a record,
    // sequence and trigger rows are kept and sorted, other types dropped.
    void initRows(const std::vector<engine::Json>& rows);
    // One row of the table as a record (absent keys take their defaults).
    static std::shared_ptr<BaseGuide> makeBaseGuide(const engine::Json& row);

    // The login reply's progress string (`guide`) becomes the working copy. A guide left running
    // from before a logout ends here, unmarked and unreported, so that the new progress string
    // alone decides what starts.
    virtual void initData(const engine::Json& reply);
    // Starts the first unfinished guide or advances the current one. root is the node in which the next step
    // looks for its button and to which it adds its overlays (a popup's layer, or the scene), held weakly;
    // none: continue without one. data is the scene data a SCENE step hands on.
    virtual void nextGuideStep(engine::Node* root = nullptr, const SceneValue& data = {});
    // Takes the arrow and its text box off the root (the first found of each); nothing without a root.
    virtual void removeArrow(engine::Node* root);
    // From the start of a guide until its last step is finished.
    virtual bool isGuideDoing() const;
    // The step being shown; it stays after the guide ended; none before any step.
    virtual const BaseGuide* getGuideStepCurent() const;
    // Called every frame by the global tick: ends a timed pause step once its time has passed.
    virtual void updateGuide();
    // Sends the running guide back before its first step, so that the next nextGuideStep
    // runs step 1 again (a battle given up mid-guide).
    virtual void resetGuideStep();
    // Lets the dialog go on after the battle paused its scene: the current step's root.
    virtual void resume();
    // The same for a given root: the dialog found under it and its whole subtree resume.
    virtual void resume(engine::Node* root);
    // The tutorial battle's heroes by slot 1-4: temporary heroes 1051 and 1006 in slots 1
    // and 2, slots 3 and 4 empty; their portraits go into formation 1's portrait list for
    // the active-skill cut-in. A hero the tables cannot build leaves its slot empty.
    virtual std::vector<std::shared_ptr<BaseGenerals>> getGuideGenerals();

    // The rows of one guide, by ascending step index.
    GuideRows getBaseGuideById(int guideId, const GuideRows& rows) const;
    // Makes that guide the running one, before its first step.
    void executeGuideStep(int guideId, const GuideRows& rows);
    // Ends the running guide: reports and marks it, then chains into the next one.
    void finishGuideStep(engine::Node* root);
    // The arrow (and the text box when the step has a text) at the node.
    void showArrow(engine::Node* root, engine::Node* node, const BaseGuide& step);
    // The full-screen dialog with the step's text and face.
    void showFullScreenText(engine::Node* root, const BaseGuide& step);

    int getGuideStepIndex() const { return n_guide_step_index; }
    // How deep the calls into nextGuideStep nest right now (0 between calls).
    int getNesting() const { return n_nesting; }
    const GuideRows& getSequenceRows() const { return t_baseguide_sequence; }
    const GuideRows& getTriggerRows() const { return t_baseguide_trigger; }

    // The battle actors' tutorial seam (BattleGuide) and the scene switcher's hook answer from
    // g_managerguide from now on, so that they do nothing once the manager is gone.
    static void installBattleGuide();

protected:
    // What the trigger conditions and the repeatable finish read: the owned heroes' highest level and
    // skill level, the player's level and the newest scene of the history.
    virtual int holdGeneralsMaxLevel() const;
    virtual int holdGeneralsMaxSkillLevel() const;
    virtual int userLevel() const;
    virtual int newestSceneId() const;

private:
    // The walk over the progress string; starts at most one guide.
    void chooseGuide();
    void runStep(const BaseGuide& step, engine::Node* root, const SceneValue& data);
    // A guided node missing or hidden: the tutorial closes for this run and a screen that is up
    // gives way to the home page (a new scene carries no lock).
    void giveUpOnMissingNode(const BaseGuide& step);
    void startTutorialBattle();

    bool b_guide_doing = false;
    int n_guide_step_index = 0;
    GuideRows t_baseguide_sequence;
    GuideRows t_baseguide_trigger;
    GuideRows t_baseguide_cur;
    std::shared_ptr<BaseGuide> baseguide_step_cur;
    std::weak_ptr<engine::Node> scene;
    long long n_pause_time_begin = 0;
    int n_nesting = 0;
    // The text box's layout, read once; each box is a clone of it.
    engine::NodePtr text_box_template;
};

// Made by the login load; a logout keeps it, so its step state carries over to the next login of that account.
extern std::unique_ptr<ManagerGuide> g_managerguide;
