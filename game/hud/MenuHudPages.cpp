// The dialog, trophy and sound pages.
#include "game/hud/MenuDialog.h"
#include "game/hud/MenuSounds.h"
#include "game/hud/MenuTrophy.h"

#include "game/text/StringMgr.h"
#include "swf/base/utf8.h"
#include "swf/playback/character.h"

#include <cstring>
#include <vector>

namespace
{
// A localized text set on a field as plain text. The preparation can make a
// space two bytes: twice the length holds any text whole.
void setPrepared(vqswf::character* field, const char* text)
{
	const char* source = text ? text : "";
	std::vector<char> prepared(2 * std::strlen(source) + 1);
	vqswf::format_utf_text(source, prepared.data(), static_cast<int>(prepared.size()), '|');
	DudodeZU::SetText(field, prepared.data(), false);
}

} // namespace

MenuDialog::MenuDialog()
    : MenuBase("DIALOG"), m_textId(0), m_elapsed(0), m_duration(0), m_running(false), m_stopped(false)
{
}

vqswf::character* MenuDialog::textField() const
{
	return m_owner && m_clip ? m_owner->Find("text_dialog", m_clip.get_ptr()) : nullptr;
}

void MenuDialog::StartDialog(int textId)
{
	SetVisible(true);
	if (m_owner)
		m_owner->PlayAnim(m_clip.get_ptr(), "show", 0);
	m_status = MenuFX::STATUS_SHOWN;
	SetDialogText(textId);
	m_stopped = false;
}

void MenuDialog::SetDialogText(int textId)
{
	m_textId = textId;
	vqswf::character* field = textField();
	if (!field)
		return;
	m_running = true;
	m_elapsed = 0;
	const char* text = StringMgr::TextOf(textId);
	const int length = static_cast<int>(std::strlen(text));
	setPrepared(field, text);
	if (length < kShortLength)
		m_duration = kMinimumDuration;
	else if (length > kLongLength)
		m_duration = kMaximumDuration;
	else
		m_duration = kMinimumDuration + (length - kShortLength) * (kMaximumDuration - kMinimumDuration) /
		                                     (kLongLength - kShortLength);
}

void MenuDialog::SetDialogFace(const char* label)
{
	if (m_owner && m_clip)
		m_owner->GotoFrame(m_owner->Find("mc_dialog", m_clip.get_ptr()), label, false);
}

void MenuDialog::StopDialog()
{
	m_status = MenuFX::STATUS_HIDDEN;
	if (m_owner)
		m_owner->PlayAnim(m_clip.get_ptr(), "hide", 0);
}

void MenuDialog::Update(int milliseconds)
{
	if (!m_registered || !m_running)
		return;
	m_elapsed += milliseconds;
	if (m_elapsed < m_duration)
		return;
	m_running = false;
	StopDialog();
}

void MenuDialog::OnFSCommand(const char* command, const char* argument)
{
	if (command && std::strcmp(command, "StopDialog") == 0)
		return;
	MenuBase::OnFSCommand(command, argument);
}

void MenuDialog::Pause() { SetVisible(false); }

void MenuDialog::Unpause()
{
	if (!m_stopped)
		SetVisible(true);
}

void MenuDialog::InitDynamicText(SavedTextBuffer& buffer, bool save)
{
	vqswf::character* field = textField();
	// a text is saved and taken back even without the field, so that the
	// pages after this one find theirs in order
	if (save)
	{
		buffer.SaveText(DudodeZU::GetText(field));
		CacheLevelSpecificGlyphs(field, "dialog", nullptr);
	}
	else
		DudodeZU::SetText(field, buffer.RestoreText(), false);
}

MenuTrophy::MenuTrophy() : MenuBase("ACHIEVEMENTS"), m_elapsed(0), m_textId(0) {}

void MenuTrophy::showNow(int textId)
{
	SetVisible(true);
	if (m_owner)
		m_owner->PlayAnim(m_clip.get_ptr(), "show", 0);
	m_status = MenuFX::STATUS_SHOWN;
	SetTrophyText(textId);
}

void MenuTrophy::StartTrophyDisplay(int textId)
{
	if (!m_clip)
		return;
	if (m_clip->get_visible())
		m_waiting.push_back(textId);
	else
		showNow(textId);
}

void MenuTrophy::SetTrophyText(int textId)
{
	m_textId = textId;
	vqswf::character* field = m_owner && m_clip ? m_owner->Find("text_achievments", m_clip.get_ptr()) : nullptr;
	if (!field)
		return;
	m_elapsed = 0;
	setPrepared(field, StringMgr::TextOf(textId));
}

void MenuTrophy::StopTrophyDisplay()
{
	m_status = MenuFX::STATUS_HIDDEN;
	if (m_owner)
		m_owner->PlayAnim(m_clip.get_ptr(), "hide", 0);
}

void MenuTrophy::Update(int milliseconds)
{
	if (!m_registered || !m_clip)
		return;
	if (m_clip->get_visible() && m_status == MenuFX::STATUS_SHOWN)
	{
		m_elapsed += milliseconds;
		if (m_elapsed >= kDisplayTime)
			StopTrophyDisplay();
		return;
	}
	if (m_waiting.empty())
		return;
	const int next = m_waiting.front();
	m_waiting.erase(m_waiting.begin());
	if (m_clip->get_visible())
		m_waiting.push_back(next);
	else
		showNow(next);
}

MenuSounds::MenuSounds() : MenuBase("SOUNDS"), m_playlistPosition(-1), m_unused(0) {}

void MenuSounds::OnFSCommand(const char* command, const char* argument)
{
	if (!command || std::strcmp(command, "ChangePlayList") != 0)
	{
		MenuBase::OnFSCommand(command, argument);
		return;
	}
	if (argument && std::strcmp(argument, "Next") == 0)
		++m_playlistPosition;
	else if (argument && std::strcmp(argument, "Previous") == 0)
		--m_playlistPosition;
}
