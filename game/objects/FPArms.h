#ifndef GAME_OBJECTS_FPARMS_H_INCLUDED
#define GAME_OBJECTS_FPARMS_H_INCLUDED

#include "game/objects/GameObject.h"

namespace ruv
{
namespace scene
{
class ICameraSceneNode;
}
} // namespace ruv

class Character;

namespace Structs
{
//! The arms' record is the basic object record.
typedef GameObjectBasic FPArms;
} // namespace Structs

//! The player's first-person rig: the arms model and the camera the game is seen through. It
//! follows its character every update (or leads it during scripted sequences), leans the spine
//! toward the reticle, shakes the camera on hits and runs the state machine whose animations carry
//! the player's shots, reloads and throws.
class FPArms : public GameObject
{
public:
	static constexpr float CameraNear = 7.0f;
	static constexpr float CameraFar = 6500.0f;
	//! the rig's place beside and behind its character at pitch 0
	static constexpr float SideOffset = 4.7f;
	static constexpr float BackOffset = 23.9f;
	static constexpr float ForwardReach = 61.8f;
	//! the spine's lean per reticle pixel, radians
	static constexpr float SpineLean = 0.0015f;

	FPArms(GameObject* owner, World& world);
	~FPArms() override;

	int SA_CheckCondition(const StateAutomat::State& state, int type) override;
	void SA_OnFocusGain(StateAutomat::State& state, bool entering) override;
	void SA_OnFocusLost(StateAutomat::State& state) override;
	void Initialize() override;
	//! The owner's weapons in list order, then its mounted weapon.
	void GetDependencies(GameObject** out, int& count) override;
	void Update(int dt) override;
	void ProcessScriptInstruction(int code, int arg) override;
	void OnMCRespawn() override;
	//! The basic record, then the camera under "FPSCamCutscene", "UpVector" and "Bip01_Spine".
	void Load(Structs::FPArms& record) override;
	//! The camera's up vector toward the up-vector node, once the camera has been processed.
	virtual void UpdateAfterProcessedCamera();

	//! Null when the model has no asset camera under "FPSCamCutscene".
	ruv::scene::ICameraSceneNode* GetCamera() const { return Camera; }
	//! The owner when it is a character, else null.
	Character* GetOwnerCharacter() const;
	Weapon* GetCurrentWeapon() const;
	bool HasCameraFocus() const;

	void Shake(int kind);
	//! As Shake, and the shake restarts by itself until StopShake.
	void StartShake(int kind);
	void StopShake();
	void UpdateShake(int ms);

	void RotationCheck(bool on);
	//! Whole degrees, truncated.
	int GetTotalXRotation() const;
	int GetTotalYRotation() const;

	//! Starts following the floor height of the object the player follows.
	void SetFollowFloorY();
	void UpdateFollowFloorY(float dy) { FollowFloorY += dy; }

	void SnapThisToOwner();
	void SnapOwnerToThis();
	bool IsInDeadState() const;

	ruv::scene::ICameraSceneNode* Camera = nullptr;
	ruv::scene::ISceneNode* UpVectorNode = nullptr;
	ruv::scene::ISceneNode* Spine = nullptr;
	//! radians, the up/down look angle; the heading is the rotation's y
	float Pitch = 0;
	bool ContinuousShake = false;
	int ShakeStartTime = 0;
	float ShakeAmplitude = 0;
	int ShakeDuration = 0;
	int ShakeTimeLeft = 0;
	float PreviousPitch = 0, PreviousHeading = 0;
	float TotalPitchChange = 0, TotalHeadingChange = 0;
	bool RotationCheckEnabled = false;
	//! the rig's height above its model's motion node while it follows another object
	float FollowFloorY = 0;

private:
	//! Where the camera stands in the rig at pitch 0 (ahead along its z, up its y), summed from the
	//! camera up to the model's root; false without a camera in the model.
	bool cameraAtRest(float& ahead, float& up) const;
	void updateVisibility(Character& owner);
	void leanSpine(Character& owner);
};

#endif
