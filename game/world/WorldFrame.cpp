// The level's frame, its music, mission failure and cutscene state, and its checkpoints.
#include "game/world/World.h"

#include "engine/core/quaternion.h"
#include "engine/scene/ICameraSceneNode.h"
#include "game/hud/Hud.h"
#include "game/objects/AwarenessManager.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Objective.h"
#include "game/objects/ObjectiveEngine.h"
#include "game/objects/SpawnPoint.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"

#include <cmath>
#include <vector>

using namespace ruv;

namespace
{

Hud* hud() { return Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr; }

//! The mission's objectives of this level, null without.
ObjectiveEngine* objectivesOf(World& world)
{
	ObjectiveEngine* e = Gameplay::s_instance ? Gameplay::s_instance->m_objectives : nullptr;
	return e && &e->GetWorld() == &world ? e : nullptr;
}

//! The shortest rotation turning unit vector from onto unit vector to.
core::quaternion rotationFromTo(const core::vector3df& from, const core::vector3df& to)
{
	const float d = from.dotProduct(to);
	if (d >= 1.0f)
		return core::quaternion(0, 0, 0, 1);
	if (d <= -1.0f)
	{
		core::vector3df axis = core::vector3df(1, 0, 0).crossProduct(from);
		if (axis.getLengthSQ() == 0)
			axis = core::vector3df(0, 1, 0).crossProduct(from);
		axis.normalize();
		return core::quaternion(axis.X, axis.Y, axis.Z, 0);
	}
	const float s = std::sqrt((1 + d) * 2);
	const core::vector3df c = from.crossProduct(to) * (1.0f / s);
	core::quaternion q(c.X, c.Y, c.Z, s * 0.5f);
	q.normalize();
	return q;
}

} // namespace

void World::Update(int dt)
{
	int step = (int)((float)dt * speedFactor);
	if (cutsceneSkip)
		step *= 16;
	// objective timers run on the level's clock: scaled, and sped up by a skipped cutscene
	UpdateObjectives(step);
	UpdateControls(step);
	if (awarenessManager)
		awarenessManager->Update(step);
	if (objects)
		objects->UpdateGameObjects(step);
	if (characterManager)
		characterManager->Update(step);
	UpdateAmbientMusic();
	scene::ICameraSceneNode* camera = sceneManager ? sceneManager->getActiveCamera() : nullptr;
	if (camera && SoundManager::s_instance)
	{
		const core::vector3df p = camera->getAbsolutePosition();
		core::vector3df f = camera->getTarget() - p;
		if (f.getLength() != 0)
			f.normalize();
		core::vector3df u = camera->getUpVector();
		if (u.getLength() != 0)
			u.normalize();
		SoundManager::s_instance->SetListenerPos(p, f, u);
	}
	previousTime = time;
	time += step;
	++frameCount;
	stats.elapsedSeconds += step / 1000.0f;
}

void World::UpdateObjectives(int dt)
{
	ObjectiveEngine* e = objectivesOf(*this);
	if (!e || !e->GetRoot())
		return;
	if (e->HasCurrentObjectiveChanged())
		if (Hud* h = hud())
			h->SwitchObjective(e->GetCurrentObjective());
	e->Update(dt);
}

void World::UpdateControls(int step)
{
	Hud* h = hud();
	if (!h)
		return;
	h->RefreshOverlays(step);
	const bool camera = sceneManager && sceneManager->getActiveCamera();
	if (!mainCharacter)
		return;
	if (mainCharacter->GetHealth() <= 0)
	{
		FPArms* arms = mainCharacter->GetFPArms();
		if (IsMultiplayer() && camera && frameCount >= 3 && arms && arms->IsInDeadState())
			h->UpdateMPControlsFromDeadState(step);
		return;
	}
	if (camera && frameCount >= 3)
		h->UpdateControls(step, mainCharacter->IgnoreTouch);
}

void World::PrepareRender()
{
	if (!cutsceneSkip && objects)
		objects->Synchronize3dObjects();
}

void World::PrepareRenderForCameraDependentObjects()
{
	if (mainCharacter)
	{
		FPArms* arms = mainCharacter->GetFPArms();
		if (arms)
			arms->UpdateAfterProcessedCamera();
		if (Weapon* w = mainCharacter->GetCurrentWeapon())
			w->UpdateAfterProcessedCamera();
		// the view's eye, placed for this frame, keeps others' bodies off its near clip plane
		ruv::scene::ICameraSceneNode* view = sceneManager ? sceneManager->getFinalActiveCamera() : nullptr;
		const bool his = view &&
			((arms && arms->HasCameraFocus()) || (!arms && view == mainCharacter->FirstPersonCamera));
		mainCharacter->UpdateViewEye(his ? view : nullptr);
	}
	UpdateObjectivePointer();
}

void World::UpdateObjectivePointer()
{
	if (!objectivePointer)
		return;
	GameObject* target = nullptr;
	ObjectiveEngine* engine = objectivesOf(*this);
	if (engine && engine->GetRoot())
	{
		Objective* current = engine->GetCurrentObjective();
		target = current ? current->GetTarget() : nullptr;
	}
	else if (IsMultiplayer() && mainCharacter)
	{
		int n = 0;
		GameObject** allies = GetCharacterAllies(mainCharacter, n);
		float best = 0;
		for (int i = 0; i < n; ++i)
		{
			GameObject* c = allies[i];
			if (c == mainCharacter || c->IsUnspawned())
				continue;
			const float d = c->GetPosition().getDistanceFromSQ(mainCharacter->GetPosition());
			if (!target || d < best)
			{
				target = c;
				best = d;
			}
		}
	}
	Hud* h = hud();
	GameSettings* settings = GameSettings::GetInstance();
	scene::ICameraSceneNode* camera = sceneManager ? sceneManager->getActiveCamera() : nullptr;
	if ((h && h->IsInCutscene()) || !target || !settings || !settings->ObjectiveArrow || !camera)
	{
		objectivePointer->root->setVisible(false);
		return;
	}
	objectivePointer->root->setVisible(true);
	const core::matrix4& m = camera->getAbsoluteTransformation();
	core::vector3df at(0, 40, -100);
	m.transformVect(at);
	objectivePointer->root->setPosition(at);
	core::vector3df d(0, 0, -1);
	m.rotateVect(d);
	d.normalize();
	core::vector3df hz(d.X, 0, d.Z);
	if (hz.getLength() != 0)
		hz.normalize();
	const core::quaternion q1 = rotationFromTo(d, hz);
	const core::vector3df cp = camera->getAbsolutePosition();
	const float a = std::atan2(target->GetPosition().Z - cp.Z, target->GetPosition().X - cp.X);
	core::quaternion q2;
	q2.set(0, a + 1.5707963705062866f, 0);
	objectivePointer->root->setRotation(q1 * q2);
}

void World::UpdateAmbientMusic()
{
	SoundManager* sound = SoundManager::s_instance;
	if (!sound)
		return;
	if (sound->IsPlaying(FailSound, false) || sound->IsPlaying(DebriefingSound, false))
		return;
	const int wanted = altAmbientMusicSelected ? altAmbientMusic : ambientMusic;
	if (wanted == playingAmbientMusic)
		return;
	if (altAmbientMusic != -1 && sound->IsPlaying(altAmbientMusic, false))
		sound->Stop(altAmbientMusic, 1000);
	else if (ambientMusic != -1 && sound->IsPlaying(ambientMusic, false))
		sound->Stop(ambientMusic, 1000);
	playingAmbientMusic = wanted;
	if (wanted != -1)
		sound->PlayEx(wanted, nullptr, true, 1.0f, 1.0f, 1000, false);
}

void World::StartAmbientMusic()
{
	if (playingAmbientMusic != -1 && SoundManager::s_instance)
		SoundManager::s_instance->PlayEx(playingAmbientMusic, nullptr, true, 1.0f, 1.0f, 1000, false);
}

void World::StopAmbientMusic(int value)
{
	SoundManager* sound = SoundManager::s_instance;
	if (!sound)
		return;
	if (altAmbientMusic != -1 && sound->IsPlaying(altAmbientMusic, false))
		sound->Stop(altAmbientMusic, value);
	else if (ambientMusic != -1 && sound->IsPlaying(ambientMusic, false))
		sound->Stop(ambientMusic, value);
	else
		return;
	playingAmbientMusic = -1;
}

void World::SetSpeedFactor(float factor)
{
	speedFactor = factor;
	if (SoundManager::s_instance)
		SoundManager::s_instance->SetMasterPitch(factor);
}

void World::FailMission(bool failed, int textIndex)
{
	if (mainCharacter)
		mainCharacter->ExitIronSight(0);
	missionFailed = failed;
	if (textIndex >= 0)
		failText = textIndex;
}

void World::SetCutscene(int id, GameObject* object)
{
	cutsceneObject = object;
	cutsceneId = id;
}

void World::UpdateCheckPointObjects(bool flag)
{
	for (GameObject* o = objects ? objects->GetHead() : nullptr, *next = nullptr; o; o = next)
	{
		// a character's checkpoint may move it between rooms: the next link is held first
		next = o->Next;
		if (o->GetType() == GameObject::TYPE_CHARACTER && o != mainCharacter)
		{
			Character* c = static_cast<Character*>(o);
			if (o->Flags & GameObject::FLAG_CHECKPOINT_RESTORED)
				c->CheckPoint(flag);
			else if (!c->SpawnedAtSpawnPoint && (c->IsUnspawned() || c->GetHealth() <= 0))
				c->PlacedInLevel = false;
		}
		else if (o->GetType() == GameObject::TYPE_SPAWN_POINT && dynamic_cast<SpawnPoint*>(o) &&
			!static_cast<SpawnPoint*>(o)->IsAlive())
			o->PlacedInLevel = false;
		else if (o->GetType() == GameObject::TYPE_TRIGGER_ZONE && o->IsUnspawned())
			o->PlacedInLevel = false;
		if (o->Flags & GameObject::FLAG_CHECKPOINT_RESTORED)
			o->SaveStateOnCheckPoint();
	}
	if (ObjectiveEngine* e = objectivesOf(*this))
		e->CheckPoint(flag);
	checkpointFailText = failText;
	if (Hud* h = hud())
		h->SaveCheckPoint();
	SavePortalState();
}

void World::OnMCRespawn()
{
	if (SoundManager* sound = SoundManager::s_instance)
	{
		sound->StopAllSounds(256, false);
		sound->Stop(FailSound, 0);
	}
	missionFailed = false;
	if (Hud* h = hud())
		h->DeactivateActionButtons();
	if (!IsMultiplayer() && objects)
	{
		// listed before any is told: a restore may move an object to another room's run, and a
		// walk by the links would then skip objects or meet them twice
		IterationConditionInitialFlag restored(0xFF7FFFFFu);
		std::vector<GameObject*> listed(MaxRestoredObjects);
		int n = 0;
		objects->FillList(&restored, MaxRestoredObjects, listed.data(), n, true);
		for (int i = 0; i < n; ++i)
			if (listed[i] != mainCharacter)
				listed[i]->OnMCRespawn();
		if (mainCharacter)
		{
			GameObject* carrier = mainCharacter->AttachedTo;
			if (carrier && carrier->Model)
			{
				carrier->Synchronize3dObject();
				if (carrier->Model->root)
					carrier->Model->root->updateAbsolutePosition(true);
				mainCharacter->SetPosition(carrier->GetPosition());
			}
			if (FPArms* arms = mainCharacter->GetFPArms())
			{
				arms->SnapThisToOwner();
				arms->Synchronize3dObject();
				if (arms->Model && arms->Model->root)
					arms->Model->root->updateAbsolutePosition(true);
			}
		}
	}
	if (SoundManager::s_instance)
		SoundManager::s_instance->SetMasterPitch(1.0f);
	speedFactor = 1.0f;
	if (sceneManager)
		sceneManager->ResetCameraRoom();
	ObjectiveEngine* engine = objectivesOf(*this);
	if (engine && engine->GetRoot())
		engine->ResetToCheckPoint();
	failText = checkpointFailText;
	if (Hud* h = hud())
		h->OnMCRespawn();
	challengeFlags[0] = false;
	respawnFrameCount = frameCount;
	ResetPortalState();
	if (engine && engine->GetRoot())
		if (Hud* h = hud())
			h->SwitchObjective(engine->GetCurrentObjective());
}

void World::SavePortalState()
{
	for (int i = 0; sceneManager && i < sceneManager->GetNumRooms(); ++i)
	{
		SceneRoom* room = sceneManager->GetRooms()[i];
		for (int k = 0; k < room->GetNumPortals(); ++k)
			room->GetPortals()[k]->OpenAtCheckpoint = room->GetPortals()[k]->IsOpen();
	}
}

void World::ResetPortalState()
{
	for (int i = 0; sceneManager && i < sceneManager->GetNumRooms(); ++i)
	{
		SceneRoom* room = sceneManager->GetRooms()[i];
		for (int k = 0; k < room->GetNumPortals(); ++k)
		{
			ScenePortal* p = room->GetPortals()[k];
			if (p->OpenAtCheckpoint)
				p->Open();
			else
				p->Close();
		}
	}
}
