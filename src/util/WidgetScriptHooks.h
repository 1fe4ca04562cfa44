#pragma once
// How scripts read and type into the widget kit's nodes: the text of a Text,
// a TextAtlas, a TextField or a Button's title; typing into a TextField and
// erasing its text.
namespace engine {
class ScriptRunner;
}

void registerWidgetScriptHooks(engine::ScriptRunner& runner);
