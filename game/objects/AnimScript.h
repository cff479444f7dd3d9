#ifndef GAME_OBJECTS_ANIMSCRIPT_H_INCLUDED
#define GAME_OBJECTS_ANIMSCRIPT_H_INCLUDED

class Character;
class DataStream;
class GameObject;

namespace Structs
{

//! One event of an animation script; the fields its type uses are set, the others are 0.
struct AnimDope
{
	int type;
	//! the sound's name (0), the target name (7), the first text (2); owned
	char* name;
	//! the second text (2); owned
	char* second;
	//! sound: looping, play (non-zero) or stop (0), the sound's resource id found at load
	int looping;
	int play;
	int soundId;
	//! script instruction and its argument (7)
	int instruction;
	int argument;
};

} // namespace Structs

//! Events tied to frames of an object's model animations (sounds, footsteps, shots, grenades,
//! rockets, script instructions), read from a resource; advancing the script with the model's
//! animation and frame runs every event passed since the last advance.
class AnimScript
{
public:
	enum
	{
		EVENT_SOUND = 0,
		EVENT_FOOTSTEP = 1,
		EVENT_TEXTS = 2,
		EVENT_SHOOT = 3,
		EVENT_THROW_GRENADE = 4,
		EVENT_TAKE_GRENADE = 5,
		EVENT_ROCKET = 6,
		EVENT_INSTRUCTION = 7
	};

	//! Builds the tables from the resource against the owner's current model.
	AnimScript(int resourceId, GameObject& owner);
	virtual ~AnimScript();
	AnimScript(const AnimScript&) = delete;
	AnimScript& operator=(const AnimScript&) = delete;

	//! Runs the events of the animation passed since the last call, up to frame.
	void AdvanceTo(int animation, int frame, bool restart);
	void ResetTo(int animation, int lastFrame, int nextEvent);
	void Execute(int frame, const Structs::AnimDope& event);
	//! One event record into out (its type peeked first); false for a cut record or an unknown
	//! type, out then holding nothing to free.
	bool ReadAnimDope(DataStream& in, Structs::AnimDope& out);

	int GetCurrentAnim() const { return CurrentAnim; }
	int GetLastFrame() const { return LastFrame; }
	int GetNextEvent() const { return NextEvent; }
	int GetTableCount() const { return TableCount; }
	//! Events of an animation; 0 outside the tables.
	int GetEventCount(int animation) const;

private:
	struct Table
	{
		int count;
		Structs::AnimDope* events;
		int* frames;
	};

	void Load(DataStream& in);
	//! The model's animation of a script name, or -1; the tables grow to the model's animations.
	int FindTable(const char* name);
	static void FreeTable(Table& table);
	static void FreeDope(Structs::AnimDope& event);
	//! The character acting for shots, grenades and rockets: the owner, or the character of
	//! first-person arms; null for other owners.
	Character* GetActingCharacter() const;

	GameObject& Owner;
	int CurrentAnim;
	int LastFrame;
	int NextEvent;
	Table* Tables;
	int TableCount;
	//! counts cursor resets, so that an event which switched the animation ends the outer advance
	int Resets;
};

#endif
