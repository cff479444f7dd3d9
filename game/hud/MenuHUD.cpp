// The objective page of the HUD movie.
#include "game/hud/MenuHUD.h"

#include "game/hud/Hud.h"
#include "game/text/StringMgr.h"
#include "swf/base/utf8.h"

#include <cstring>
#include <string>

namespace
{
constexpr int RussianLanguage = 6;
const char* const RussianWrapper = "<font size=\"12\">%s</font>";

bool russian()
{
	StringMgr* strings = StringMgr::Get();
	return strings && strings->getCurrentLanguage() == RussianLanguage;
}
} // namespace

MenuHUD::MenuHUD(Hud& hud) : MenuBase("HUD"), m_hud(hud), m_hasBriefing(true), m_lastObjective(nullptr) {}

void MenuHUD::Update(int)
{
	if (m_registered && !m_paused)
		MenuBase::Update();
}

void MenuHUD::OnFSCommand(const char* command, const char* argument)
{
	if (command && std::strcmp(command, "StopDialog") == 0)
		return;
	MenuBase::OnFSCommand(command, argument);
}

vqswf::character* MenuHUD::field(const char* name) const
{
	return m_owner && m_clip ? m_owner->Find(name, m_clip.get_ptr()) : nullptr;
}

void MenuHUD::setField(vqswf::character* target, const char* text)
{
	if (!target)
		return;
	char prepared[kTextSize];
	vqswf::format_utf_text(text, prepared, kTextSize, '|');
	if (!russian())
	{
		DudodeZU::SetText(target, prepared, false);
		return;
	}
	// the wrapper is sized from the text
	const std::string wrapped = std::string("<font size=\"12\">") + prepared + "</font>";
	DudodeZU::SetText(target, wrapped.c_str(), true);
}

void MenuHUD::SetObjectiveText(const char* briefing, const char* objective)
{
	if (!m_registered)
		return;
	m_lastObjective = objective;
	if (briefing)
	{
		setField(field("text_obj_dialog"), briefing);
		m_hasBriefing = true;
	}
	else
		m_hasBriefing = false;
	if (objective)
		setField(field("text_objective"), objective);
}

void MenuHUD::SetObjectiveText(int briefingId, int objectiveId)
{
	StringMgr* strings = StringMgr::Get();
	const char* briefing = briefingId != -1 && strings ? strings->GetString(briefingId) : nullptr;
	const char* objective = objectiveId != -1 && strings ? strings->GetString(objectiveId) : nullptr;
	SetObjectiveText(briefing, objective);
}

void MenuHUD::StartObjective()
{
	SetVisible(!m_hud.IsInCutscene());
	if (m_owner && m_clip)
		m_owner->PlayAnim(m_clip.get_ptr(), m_hasBriefing ? "Show" : "ShowObjective", 0);
}

void MenuHUD::StopObjective()
{
	if (m_owner && m_clip)
		m_owner->PlayAnim(m_clip.get_ptr(), "hide", 0);
}

void MenuHUD::saveOrRestore(SavedTextBuffer& buffer, bool save, const char* name, const char* key)
{
	vqswf::character* target = field(name);
	// a text is saved and taken back even without the field, so that the
	// pages after this one find theirs in order
	if (save)
	{
		buffer.SaveText(DudodeZU::GetText(target));
		CacheLevelSpecificGlyphs(target, key, russian() ? RussianWrapper : nullptr);
	}
	else
		DudodeZU::SetText(target, buffer.RestoreText(), russian());
}

void MenuHUD::InitDynamicText(SavedTextBuffer& buffer, bool save)
{
	if (!m_hud.Multiplayer)
		saveOrRestore(buffer, save, "text_obj_dialog", "briefing");
	saveOrRestore(buffer, save, "text_objective", "objective");
}
