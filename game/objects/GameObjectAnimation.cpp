// An object's animation: the name prefix, the dope resource of its animation scripts and the
// switches that keep model and script together.
#include "game/io/FileManager.h"
#include "game/objects/AnimScript.h"
#include "game/objects/GameObject.h"
#include "game/world/SceneObject.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>

void GameObject::SetAnimPrefix(const char* prefix)
{
	AnimPrefix[0] = 0;
	AppendAnimPrefix(prefix);
}

void GameObject::AppendAnimPrefix(const char* prefix)
{
	if (!prefix)
		return;
	// the prefix buffer holds 31 characters: a longer text is cut there
	const size_t used = std::strlen(AnimPrefix);
	const size_t room = AnimPrefixSize - 1 - used;
	const size_t n = std::strlen(prefix);
	const size_t take = n < room ? n : room;
	std::memcpy(AnimPrefix + used, prefix, take);
	AnimPrefix[used + take] = 0;
}

int GameObject::GetDopeFileId() const
{
	FileManager* files = FileManager::s_mgr;
	// the path comes from animation 1: a model with fewer animations has none to give
	if (!Model || !files || Model->GetNumAnims() < 2)
		return -1;
	const char* animName = Model->GetAnimName(1);
	const int animId = animName ? files->_GetId(animName) : -1;
	const char* path = animId >= 0 ? files->_GetDvdName(animId) : nullptr;
	if (!path)
		return -1;
	std::string p = path;
	const bool firstPerson = p.find("/fp/") != std::string::npos;
	const size_t cut = p.find("/animations/");
	if (cut == std::string::npos)
		return -1;
	p.resize(cut);
	const size_t slash = p.rfind('/');
	std::string folder = slash == std::string::npos ? p : p.substr(slash + 1);
	for (char& c : folder)
		c = (char)std::tolower((unsigned char)c);
	folder += firstPerson ? "_animations_fp_dope" : "_animations_dope";
	return files->_GetId(folder.c_str());
}

void GameObject::InitAnimScripts()
{
	const int dope = GetDopeFileId();
	const int index = ModelIndex;
	SceneObject* current = Model;
	const int ids[2] = {ModelId, AltModelId};
	for (int i = 0; i < 2 && i < ModelCount; ++i)
	{
		if (ids[i] == -1)
			continue;
		// the script reads the owner's current model
		ModelIndex = i;
		Model = Models[i];
		delete AnimScripts[i];
		AnimScripts[i] = dope != -1 ? new AnimScript(dope, *this) : nullptr;
	}
	ModelIndex = index;
	Model = current;
}

int GameObject::AnimFrame(int time, int length)
{
	if (length <= 0)
		return -1;
	// the length comes from the animation file: one past it may not fit an int
	return (int)((float)(time % ((long long)length + 1)) / SceneObject::k_animExportDT);
}

int GameObject::AnimStep(int dt) const
{
	const float step = (float)dt * AnimSpeed;
	if (!(step == step))
		return 0;
	return step >= 2147483520.0f ? INT_MAX : step <= -2147483648.0f ? INT_MIN : (int)step;
}

void GameObject::AdvanceAnimScript(bool looped)
{
	if (!CurrentAnimScript || !Model)
		return;
	CurrentAnimScript->AdvanceTo(Model->currentAnimation,
		AnimFrame(Model->animationTime, Model->GetAnimLength()), looped);
}

void GameObject::SwitchAnim(int anim, int blend, bool restart)
{
	if (!Model || (anim == -1 && Model->backgroundTreeSelector))
		return;
	Model->SwitchAnim(anim, blend, restart);
	if (CurrentAnimScript)
		CurrentAnimScript->AdvanceTo(anim, -1, false);
}
