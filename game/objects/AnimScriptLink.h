#ifndef GAME_OBJECTS_ANIMSCRIPTLINK_H_INCLUDED
#define GAME_OBJECTS_ANIMSCRIPTLINK_H_INCLUDED

class AnimScript;
class GameObject;

//! How the object base reaches the animation scripts of its models: the animation script unit
//! fills these entries at start-up. Until it does they stay null, an object keeps no scripts and
//! every call below is skipped.
struct AnimScriptLink
{
	//! A script over the dope resource, reading the owner's current model; null when none.
	AnimScript* (*create)(int dopeId, GameObject& owner);
	void (*destroy)(AnimScript* script);
	void (*advanceTo)(AnimScript& script, int anim, int frame, bool looped);
	void (*resetTo)(AnimScript& script, int anim, int frame, int row);
	//! The script's current row.
	int (*position)(const AnimScript& script);

	static AnimScriptLink s_link;
};

#endif
