// The HUD's floating name tags.
#include "game/hud/MenuDisplayName.h"

#include "engine/device/VezirariDevice.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/Application.h"
#include "game/hud/Hud.h"
#include "game/hud/HudCharacterQueries.h"
#include "game/objects/Character.h"
#include "game/world/World.h"
#include "swf/playback/character.h"
#include "swf/text/edit_text_character.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr double FacingCosine = 0.499999974763217;
constexpr float FarSquared = 1000000.0f;
constexpr float HeadRaise = 24.0f;
constexpr int EditTextClass = 30;

//! The name a character shows (its display name, not its object id); null for one without.
const char* nameOf(const Character* c) { return c ? c->GetCharacterName() : nullptr; }

int viewportHalfWidth()
{
	Application* app = Application::s_instance;
	ruv::VezirariDevice* device = app ? app->GetDevice() : nullptr;
	ruv::video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
	return driver ? driver->getViewPort().getWidth() / 2 : 0;
}
} // namespace

MenuDisplayName::MenuDisplayName(Hud& hud)
    : MenuBase("ALLIESNAME"), m_hud(hud), m_world(nullptr), m_refreshTimer(0), m_refreshPeriod(kRefreshPeriod)
{
}

void MenuDisplayName::Init(World& world)
{
	m_world = &world;
	m_refreshTimer = 0;
	m_tags.clear();
	int n = 0;
	GameObject** all = world.GetAllCharacters(n);
	for (int i = 0; all && i < n; ++i)
	{
		Character* c = static_cast<Character*>(all[i]);
		if (nameOf(c))
			AddAllyTag(c);
	}
	for (CharacterTagPoolInstance& entry : m_pool)
		entry = CharacterTagPoolInstance();
	if (m_owner)
		for (int i = 1;; ++i)
		{
			char name[24];
			std::snprintf(name, sizeof(name), "allyName%0i", i);
			vqswf::character* clip = m_owner->Find(name);
			if (!clip)
				break;
			if (i <= kPoolSize)
				m_pool[i - 1] = {clip, m_owner->Find("HealthBar", clip), false, nullptr};
			clip->set_visible(false);
		}
	SetVisible(true);
}

void MenuDisplayName::AddAllyTag(Character* character)
{
	CharacterTag tag;
	tag.character = character;
	m_tags.push_back(tag);
}

MenuDisplayName::CharacterTagPoolInstance* MenuDisplayName::ReserveTagInstance()
{
	for (CharacterTagPoolInstance& entry : m_pool)
		// an entry without a clip (a movie with fewer tags) is never lent
		if (!entry.inUse && entry.clip)
		{
			entry.inUse = true;
			return &entry;
		}
	return nullptr;
}

void MenuDisplayName::ReleaseTagInstance(CharacterTagPoolInstance* instance)
{
	if (instance)
		instance->inUse = false;
}

void MenuDisplayName::SetAllyTextName(CharacterTag& tag)
{
	if (!tag.instance || !tag.instance->clip || !m_owner)
		return;
	const HudCharacterQueries& ask = HudCharacterQueries::Get();
	Character& c = *tag.character;
	vqswf::character* field = m_owner->Find("text_name", tag.instance->clip);
	const char* name = nameOf(&c);
	DudodeZU::SetText(field, name ? name : "", false);
	if (field && field->is(EditTextClass) && ask.IsSideColoured(c))
	{
		vqswf::edit_text_character* edit = static_cast<vqswf::edit_text_character*>(field);
		edit->m_color = c.IsEnemyCharacter() ? vqswf::rgba(255, 0, 0, 255) : vqswf::rgba(0, 255, 0, 255);
		edit->format_text(false);
	}
	if (tag.instance->healthBar)
		tag.instance->healthBar->set_visible(ask.HasHealthBar(c));
}

void MenuDisplayName::UpdateCharaterHealthBar(Character* character)
{
	for (CharacterTag& tag : m_tags)
	{
		if (tag.character != character)
			continue;
		if (!tag.instance || !tag.instance->healthBar || !m_owner)
			return;
		const HudCharacterQueries& ask = HudCharacterQueries::Get();
		const int maximum = ask.GetMaxHealth(*character);
		const int frames = tag.instance->healthBar->get_frame_count();
		// no maximum shows an empty bar
		const float fraction = maximum > 0 ? ask.GetHealth(*character) / (float)maximum : 0.0f;
		const float f = fraction * (float)frames - 1.0f;
		int frame = std::isfinite(f) ? (int)f : 0;
		if (frame < 0)
			frame = 0;
		if (frame > frames - 1)
			frame = frames - 1;
		m_owner->GotoFrame(tag.instance->healthBar, frame, false);
		return;
	}
}

bool MenuDisplayName::isVisibleToPlayer(const CharacterTag& tag, bool blinded) const
{
	const HudCharacterQueries& ask = HudCharacterQueries::Get();
	Character* player = m_hud.GetAttachedCharacter();
	Character* c = tag.character;
	// a character whose model was not drawn is out of sight, whatever the ray through the level
	// says: a room drawn only through another way than toward it leaves it out
	if (blinded || !player || !c || !ask.IsModelSynchronised(*c) || !ask.IsModelDrawn(*c))
		return false;
	const ruv::core::vector3df head = ask.GetHeadPosition(*player);
	const ruv::core::vector3df d = c->GetPosition() - head;
	const float far = d.getLengthSQ();
	if (m_hud.Multiplayer && c->IsEnemyCharacter() && far > FarSquared && (GameObject*)c != m_hud.TargetUnderReticle)
		return false;
	ruv::core::vector3df n = d;
	if (far != 0)
		n.normalize();
	const ruv::core::vector3df facing = player->GetDirection();
	const double dot = (double)n.X * facing.X + (double)n.Y * facing.Y + (double)n.Z * facing.Z;
	if (!(dot > FacingCosine))
		return false;
	GameObject* hit = nullptr;
	if (ask.TestLineOfSight(*player, *c, hit))
		return true;
	return hit && hit->GetType() == GameObject::TYPE_CHARACTER && hit->IsAllyCharacter() && c->IsAllyCharacter() &&
	       hit->GetRoom() == c->GetRoom();
}

void MenuDisplayName::hideTag(CharacterTag& tag)
{
	if (tag.instance)
	{
		if (tag.instance->clip)
			tag.instance->clip->set_visible(false);
		ReleaseTagInstance(tag.instance);
		tag.instance = nullptr;
	}
	tag.shown = false;
}

void MenuDisplayName::Update(int milliseconds)
{
	const bool blinded = m_hud.FlashOverlayAlpha == 255.0f;
	if (m_refreshTimer >= m_refreshPeriod || blinded)
	{
		for (CharacterTag& tag : m_tags)
			tag.visible = isVisibleToPlayer(tag, blinded);
		m_refreshTimer = 0;
	}
	const HudCharacterQueries& ask = HudCharacterQueries::Get();
	const int halfWidth = viewportHalfWidth();
	for (CharacterTag& tag : m_tags)
	{
		if (!tag.visible)
		{
			if (tag.shown)
				hideTag(tag);
			continue;
		}
		if (!tag.shown)
		{
			if (!tag.instance)
				tag.instance = ReserveTagInstance();
			if (!tag.instance)
			{
				tag.visible = false;
				continue;
			}
			if (tag.instance->owner != &tag)
			{
				SetAllyTextName(tag);
				tag.instance->owner = &tag;
			}
			tag.instance->clip->set_visible(true);
			UpdateCharaterHealthBar(tag.character);
			tag.shown = true;
		}
		const ruv::core::vector2df screen =
		    ask.GetScreenPosition(m_world, ask.GetHeadPosition(*tag.character) + ruv::core::vector3df(0, HeadRaise, 0));
		if (screen.X == -1.0f && screen.Y == -1.0f)
		{
			tag.visible = false;
			hideTag(tag);
			continue;
		}
		if (m_owner && std::isfinite(screen.X) && std::isfinite(screen.Y))
			m_owner->SetPosition(tag.instance->clip, (int)(screen.X - 71.0f),
				(int)(screen.Y - (float)(halfWidth - 12)));
	}
	m_refreshTimer += milliseconds;
}

void MenuDisplayName::Pause()
{
	MenuBase::Pause();
	SetVisible(false);
}

void MenuDisplayName::Unpause()
{
	MenuBase::Unpause();
	SetVisible(true);
}

void MenuDisplayName::InitDynamicText(SavedTextBuffer& buffer, bool save)
{
	// the names joined cover every glyph the tags can show
	std::string names;
	if (save)
		for (const CharacterTag& tag : m_tags)
			if (const char* name = nameOf(tag.character))
				names += name;
	for (const CharacterTagPoolInstance& entry : m_pool)
	{
		vqswf::character* field = m_owner && entry.clip ? m_owner->Find("text_name", entry.clip) : nullptr;
		if (save)
		{
			buffer.SaveText(DudodeZU::GetText(field));
			DudodeZU::SetText(field, names.c_str(), false);
		}
		else
			DudodeZU::SetText(field, buffer.RestoreText(), false);
	}
}

void MenuDisplayName::OnObjectDeleted(GameObject* object)
{
	for (size_t i = 0; i < m_tags.size();)
	{
		if ((GameObject*)m_tags[i].character != object)
		{
			++i;
			continue;
		}
		hideTag(m_tags[i]);
		m_tags.erase(m_tags.begin() + (long)i);
	}
	// the pool's owners point into the array, which moved
	for (CharacterTagPoolInstance& entry : m_pool)
		entry.owner = nullptr;
	for (CharacterTag& tag : m_tags)
		if (tag.instance)
			tag.instance->owner = &tag;
}
