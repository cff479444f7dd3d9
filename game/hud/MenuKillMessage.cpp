// The match feed page of the multiplayer HUD movie.
#include "game/hud/MenuKillMessage.h"

#include "game/text/CheckedFormat.h"
#include "game/text/StringMgr.h"
#include "swf/base/utf8.h"
#include "swf/playback/character.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr int JoinedText = 65673;
constexpr int LeftText = 65674;

// Names come from the network: at most size - 1 bytes, never half a character.
void copyName(char* out, int size, const char* name)
{
	const char* source = name ? name : "";
	int n = (int)strnlen(source, (size_t)size);
	if (n > size - 1)
	{
		n = size - 1;
		// back off continuation bytes, then the lead byte whose sequence was cut
		int lead = n;
		while (lead > 0 && ((unsigned char)source[lead] & 0xC0) == 0x80)
			--lead;
		n = lead;
	}
	std::memcpy(out, source, (size_t)n);
	out[n] = 0;
}
} // namespace

KillMessage::KillMessage(const char* killerName, const char* victimName, int weaponNumber)
    : elapsed(0), weapon(weaponNumber), hiding(false), lineClip(nullptr), contentClip(nullptr)
{
	copyName(killer, kNameSize, killerName);
	copyName(victim, kNameSize, victimName);
}

MenuKillMessage::MenuKillMessage()
    : MenuBase("KILLER"), m_countdown(0), m_nextSlot(0), m_hideTime(2000), m_removeTime(2500), m_interval(1000)
{
}

MenuKillMessage::~MenuKillMessage()
{
	ClearKillMessages();
	for (KillMessage* line : m_shown)
		delete line;
	for (KillMessage* line : m_pending)
		delete line;
}

void MenuKillMessage::AddKillMessage(const char* killer, const char* victim, int weapon)
{
	m_pending.push_back(new KillMessage(killer, victim, weapon));
}

void MenuKillMessage::AddLogInMessage(const char* name) { AddKillMessage(name, "", KillMessage::kJoined); }

void MenuKillMessage::AddLogOutMessage(const char* name) { AddKillMessage(name, "", KillMessage::kLeft); }

vqswf::character* MenuKillMessage::find(const char* name, vqswf::character* in) const
{
	return m_owner && in ? m_owner->Find(name, in) : nullptr;
}

void MenuKillMessage::playBoth(KillMessage* line, const char* label)
{
	if (!m_owner)
		return;
	if (line->lineClip)
		m_owner->PlayAnim(line->lineClip, label, 0);
	if (line->contentClip)
		m_owner->PlayAnim(line->contentClip, label, 0);
}

void MenuKillMessage::ShowNextMessage()
{
	if (m_pending.empty())
		return;
	SetVisible(true);
	char name[32];
	std::snprintf(name, sizeof(name), "mc_kill%d%d", m_nextSlot / 10, m_nextSlot + 1);
	KillMessage* line = m_pending.front();
	m_pending.erase(m_pending.begin());
	line->elapsed = 0;
	m_nextSlot = (m_nextSlot + 1) % kLineClips;
	line->lineClip = find(name, m_clip.get_ptr());

	vqswf::character* killerPart = find("lbl_killer", line->lineClip);
	vqswf::character* messagePart = find("lbl_message", line->lineClip);
	if (line->weapon >= 0)
	{
		line->contentClip = killerPart;
		if (killerPart)
		{
			killerPart->set_visible(true);
			DudodeZU::SetText(find("lbl_killer.lbl", killerPart), line->killer, false);
			DudodeZU::SetText(find("lbl_killed.lbl", killerPart), line->victim, false);
			if (vqswf::character* weapon = find("mc_weapon", killerPart))
				m_owner->GotoFrame(weapon, line->weapon, false);
		}
		if (messagePart)
			messagePart->set_visible(false);
	}
	else
	{
		line->contentClip = messagePart;
		if (messagePart)
		{
			messagePart->set_visible(true);
			vqswf::character* label = find("lbl", messagePart);
			StringMgr* strings = StringMgr::Get();
			const int id = line->weapon == KillMessage::kJoined ? JoinedText
			             : line->weapon == KillMessage::kLeft   ? LeftText
			                                                    : 0;
			const char* format = id && strings ? strings->GetString(id) : nullptr;
			if (label && format)
			{
				char text[kTextSize], prepared[kTextSize];
				CheckedFormat(text, sizeof(text), format, "s", line->killer);
				vqswf::format_utf_text(text, prepared, kTextSize, '|');
				DudodeZU::SetText(label, prepared, false);
			}
		}
		if (killerPart)
			killerPart->set_visible(false);
	}
	playBoth(line, "show");
	m_shown.push_back(line);
}

void MenuKillMessage::HideMessage(KillMessage* line)
{
	playBoth(line, "hide");
	line->hiding = true;
}

void MenuKillMessage::ClearKillMessages()
{
	while (!m_pending.empty())
		ShowNextMessage();
	// the lines leave the list: their hide animation runs on, they are freed now
	for (KillMessage* line : m_shown)
	{
		HideMessage(line);
		delete line;
	}
	m_shown.clear();
}

void MenuKillMessage::Update(int milliseconds)
{
	if (!m_registered)
		return;
	if (m_countdown <= 0)
	{
		if (!m_pending.empty() && (int)m_shown.size() < kLineClips)
		{
			m_countdown = m_interval;
			ShowNextMessage();
		}
	}
	else
		m_countdown = m_countdown - milliseconds > 0 ? m_countdown - milliseconds : 0;
	for (size_t i = 0; i < m_shown.size();)
	{
		KillMessage* line = m_shown[i];
		line->elapsed += milliseconds;
		if (line->elapsed >= m_removeTime)
		{
			m_shown.erase(m_shown.begin() + (long)i);
			delete line;
			continue;
		}
		if (line->elapsed >= m_hideTime && !line->hiding)
			HideMessage(line);
		++i;
	}
}
