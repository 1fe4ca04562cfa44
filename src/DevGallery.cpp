#include "DevGallery.h"

#include <algorithm>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "util/ValueFunctions.h"

namespace {
namespace T = g_enum_n_json_file_name_id;

struct Entry {
    std::string name;     // shown under the figure
    std::string resource; // its animation file's stem
    bool armature = false;
    long long id = 0;
};

std::vector<Entry> entries(GalleryKind kind) {
    std::vector<Entry> out;
    auto add = [&](const Json& row, const std::string& resKey, bool armature) {
        Entry e;
        e.name = initJsonField(row, "name", "");
        e.resource = initJsonField(row, resKey, "");
        e.armature = armature;
        e.id = initJsonField(row, "id", 0LL);
        if (!e.resource.empty()) out.push_back(e);
    };
    if (kind == GalleryKind::Heroes) {
        for (const Json& row : getJsonArrayData(T::ALL_HEROS))
            add(row, "skin", false);
    } else {
        for (int table : {int(T::ALL_MONSTERS), int(T::ALL_SACRED)})
            for (const Json& row : getJsonArrayData(table))
                add(row, "res", initJsonField(row, "res_type", "") == "pavo");
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    return out;
}

// The figure of an entry, playing the animation looped; nullptr when its file is missing.
engine::NodePtr figure(const Entry& e, const std::string& animation) {
    if (e.armature) {
        engine::ArmatureDataManager::getInstance().addArmatureFileInfo(e.resource + ".csb");
        auto a = engine::Armature::create(e.resource);
        if (a->isEmpty()) return nullptr;
        if (!a->getAnimation().play(animation, -1, 1)) a->getAnimation().playWithIndex(0, -1, 1);
        return a;
    }
    const std::string file =
        e.id < 1000 ? "res/armature/generals/ossel/" + e.resource + ".json" : e.resource + ".json";
    auto s = engine::SkeletonAnimation::createWithFile(file, e.resource + ".atlas", 1);
    if (s->isEmpty()) return nullptr;
    if (!s->setAnimation(0, animation, true) && !s->hasAnimation(animation)) {
        // Its first animation, so that a figure without this one still shows.
        for (const char* fallback : {"standby", "loading_01"})
            if (s->setAnimation(0, fallback, true)) break;
    }
    return s;
}

} // namespace

engine::ScenePtr createGalleryScene(GalleryKind kind, const std::string& animation) {
    auto scene = engine::Scene::create();
    scene->setName("gallery");
    auto backdrop = engine::DrawNode::create();
    backdrop->drawSolidRect({0, 0}, {720, 1280}, {32, 35, 50, 255});
    scene->addChild(backdrop, -1);
    const std::vector<Entry> list = entries(kind);
    const int cols = kind == GalleryKind::Heroes ? 4 : 5;
    const int rows = std::max<int>(1, int((list.size() + size_t(cols) - 1) / size_t(cols)));
    const float cellW = 720.0f / float(cols), cellH = 1200.0f / float(rows);
    const float scale = kind == GalleryKind::Heroes ? 0.9f : 0.42f;
    for (size_t i = 0; i < list.size(); ++i) {
        const float x = cellW * (float(i % size_t(cols)) + 0.5f);
        const float y = 1240.0f - cellH * float(i / size_t(cols) + 1);
        auto floor = engine::DrawNode::create();
        floor->drawSolidRect({x - cellW / 2 + 4, y}, {x + cellW / 2 - 4, y + cellH - 8}, {50, 56, 76, 255});
        scene->addChild(floor, 0);
        auto name = engine::Label::create(list[i].name, "", 18);
        name->setPosition(x, y + 16);
        scene->addChild(name, 2);
        engine::NodePtr f = figure(list[i], animation);
        if (!f) continue;
        f->setName("gallery_" + list[i].resource);
        f->setScale(scale);
        f->setPosition(x, y + 34);
        scene->addChild(f, 1);
    }
    return scene;
}
