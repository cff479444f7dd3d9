#ifndef KV_TOOLS_WRITERS_STATECODES_H_INCLUDED
#define KV_TOOLS_WRITERS_STATECODES_H_INCLUDED

// The game objects' state machine as the content pack's state tables speak to it: the types of
// their states, the tokens of their transitions' conditions (prefix form: an operator, then its
// operands) and the instructions a state runs as it is entered. Each number is written here once.

#include <cstdint>
#include <vector>

namespace kvtest
{
namespace statecodes
{

// ---- state types

//! standing: the state's animations and its entry instruction
constexpr int32_t StandState = 13;
//! moving to the state's target, with an animation for each direction
constexpr int32_t MoveState = 17;
//! as a standing state to the game; the pack's states that play their animation once
constexpr int32_t OnceState = 20;
//! with the weapon's animations beside its own
constexpr int32_t WeaponState = 21;

// ---- condition tokens: the machine's operators and leaves

constexpr int32_t Not = 0, And = 1, Above = 6, AtLeast = 7;
//! time since the state was entered, in ms and in whole seconds
constexpr int32_t MsInState = 12, SecondsInState = 13;
//! the number n
constexpr int32_t number(int n) { return 249 + n; }
//! the number 1: true whatever the object
constexpr int32_t Always = number(1);
//! the condition: the state's time is above ms
inline std::vector<int32_t> longerThan(int ms) { return {Above, MsInState, number(ms)}; }

// ---- condition tokens: the object's leaves

//! the state's animation has ended; asking switches its loop off, so that it ends
constexpr int32_t AnimationEnded = 17;
//! the arms' animation (and their weapon's) has ended; asking switches their loops off
constexpr int32_t ArmsAnimationEnded = 20;
//! the object is in play (active)
constexpr int32_t Active = 22;
//! a zone triggers its targets with bit 1 as someone comes in; asking clears the bit
constexpr int32_t TriggeredByZone = 37;
//! a match is running; the player has chosen his class on the class page
constexpr int32_t MatchRunning = 45, ClassChosen = 46;
//! the player is out of health
constexpr int32_t PlayerDead = 159;

// characters
//! the target a moving state walks to is reached
constexpr int32_t TargetReached = 48;
//! an enemy is in sight within the weapon's range
constexpr int32_t EnemyInSight = 78;
//! hit since the last asking (asking clears it)
constexpr int32_t WasHit = 83;
//! the health left, a number (not health: out of health)
constexpr int32_t Health = 85;
//! the move stick asks a move
constexpr int32_t MoveAsked = 89;
//! the player is crouched
constexpr int32_t Crouched = 122;
//! the trigger is pressed
constexpr int32_t TriggerPressed = 143;
//! the HUD's actions running: a reload, a weapon change, a grenade's throw
constexpr int32_t Reloading = 146, SwitchingWeapon = 161, ThrowingGrenade = 167;
//! the weapon in hand has no round left
constexpr int32_t WeaponEmpty = 208;

// grenades
//! the grenade's fuse has burnt
constexpr int32_t ShouldExplode = 219;

// ---- instructions run as a state is entered

constexpr int32_t NoInstruction = -1;
//! the object: put in play; hidden; no longer barring its walk tiles
constexpr int32_t Activate = 52, Hide = 55, StopObstructing = 60;
//! the portal holding the object opened to sight, closed
constexpr int32_t OpenPortal = 63, ClosePortal = 64;
//! every character within the argument's reach hurt by the object's damage
constexpr int32_t DamageInReach = 71;
//! the object back to its pool; an object of the argument's metatype put where it stands
constexpr int32_t Unspawn = 81, SpawnHere = 84;
//! the level ended toward the argument's world; the player's checkpoint stored; the mission failed
constexpr int32_t EndLevel = 92, StoreCheckpoint = 93, FailMission = 160;
//! the target's flags gain the argument's bits (an animation script's instruction too)
constexpr int32_t SetTargetFlags = 122;

// characters
//! facing whoever alarmed him (the one who hit him), the enemy he aims at
constexpr int32_t FaceAlarm = 75, FaceEnemy = 76;
//! the nearest enemy seen taken as the one to fight, faced
constexpr int32_t TakeNearestEnemy = 128;
//! back in play after a death
constexpr int32_t Respawn = 158;
//! one shot of the weapon in hand; its magazine filled from the reserve; the next weapon taken
constexpr int32_t Shoot = 231, Reload = 233, SwitchWeapon = 234;
//! the mounted gun taken
constexpr int32_t MountGun = 237;
//! the HUD's reload, weapon change and grenade's throw ended
constexpr int32_t EndReload = 242, EndSwitch = 243, EndThrow = 246;

} // namespace statecodes
} // namespace kvtest

#endif
