#ifndef GAME_HUD_MENUDISPLAYNAME_H_INCLUDED
#define GAME_HUD_MENUDISPLAYNAME_H_INCLUDED

#include "game/menu/MenuBase.h"

#include <vector>

class Character;
class GameObject;
class Hud;
class World;

//! The HUD's name tags ("ALLIESNAME"): about once a second it decides which
//! named characters the player sees, lends them one of five tag clips with
//! their name and health bar, and every frame moves the clips over their heads.
class MenuDisplayName : public MenuBase
{
public:
	static constexpr int kPoolSize = 5;
	static constexpr int kRefreshPeriod = 1000;

	struct CharacterTag;
	struct CharacterTagPoolInstance
	{
		vqswf::character* clip = nullptr;
		vqswf::character* healthBar = nullptr;
		bool inUse = false;
		CharacterTag* owner = nullptr;
	};
	struct CharacterTag
	{
		Character* character = nullptr;
		CharacterTagPoolInstance* instance = nullptr;
		bool shown = false;
		bool visible = false;
	};

	explicit MenuDisplayName(Hud& hud);

	using MenuBase::Update;
	void Init(World& world);
	void AddAllyTag(Character* character);
	//! The first free entry that has a clip, marked in use; null when none.
	CharacterTagPoolInstance* ReserveTagInstance();
	void ReleaseTagInstance(CharacterTagPoolInstance* instance);
	void SetAllyTextName(CharacterTag& tag);
	void UpdateCharaterHealthBar(Character* character);
	void Update(int milliseconds) override;
	void Pause() override;
	void Unpause() override;
	void InitDynamicText(SavedTextBuffer& buffer, bool save) override;
	//! The tag of a character that goes is hidden and dropped.
	void OnObjectDeleted(GameObject* object);

	const std::vector<CharacterTag>& GetTags() const { return m_tags; }
	const CharacterTagPoolInstance& GetPoolEntry(int i) const { return m_pool[i]; }

private:
	bool isVisibleToPlayer(const CharacterTag& tag, bool blinded) const;
	void hideTag(CharacterTag& tag);

	Hud& m_hud;
	World* m_world;
	int m_refreshTimer;
	int m_refreshPeriod;
	CharacterTagPoolInstance m_pool[kPoolSize];
	std::vector<CharacterTag> m_tags;
};

#endif
