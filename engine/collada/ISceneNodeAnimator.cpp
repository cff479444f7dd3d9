#include "engine/collada/ISceneNodeAnimator.h"

#include "engine/collada/CColladaMorphingMesh.h"
#include "engine/collada/CImage.h"
#include "engine/collada/CLightSceneNode.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CParticleSystemSceneNode.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/os/os.h"
#include "engine/ps/IParticleSystem.h"
#include "engine/scene/ITimelineController.h"

#include <cstring>
#include <strings.h>

namespace ruv
{
namespace collada
{

void FxEchoNotHandledEvents(const STriggeredEvent& event, void*)
{
	os::Printer::log("Warning - Event not handled : See collada::CSceneNodeAnimator::setEventsCallback",
		event.Name ? event.Name : "", ELL_INFORMATION);
}

CEventsManager::CEventsManager(
	const CColladaDatabase& db, const STimedEvents* table, EventsCallback callback, void* userData)
	: Database(db), Table(table), Callback(callback), UserData(userData)
{
}

bool CEventsManager::deliver(s32 from, s32 to, s32 base, const ISceneNodeAnimator* owner) const
{
	const CResImage& img = Database.image();
	if (!Table || !Callback)
		return true;
	const s32* times = img.array<s32>(Table->Times, Table->Count);
	const SEventGroup* groups = img.array<SEventGroup>(Table->Groups, Table->Count);
	if (!times || !groups)
		return true;
	// a callback may switch the owner's animation, which lets this manager go:
	// it stays alive for the loop, and the loop ends there
	grab();
	bool current = true;
	for (u32 i = 0; current && i < Table->Count; ++i)
	{
		if (times[i] < from)
			continue;
		if (times[i] > to)
			break;
		const Ref* names = img.array<Ref>(groups[i].Names, groups[i].Count);
		for (u32 k = 0; current && names && k < groups[i].Count; ++k)
		{
			STriggeredEvent e;
			e.Elapsed = static_cast<s32>(static_cast<s64>(base) - times[i]);
			e.Name = img.text(names[k]);
			Callback(e, UserData);
			current = !owner || owner->getEventsManager() == this;
		}
	}
	drop();
	return current;
}

ISceneNodeAnimator::ISceneNodeAnimator()
	: InterpolationMode(0), BoundNode(nullptr), Length(0), EventsManager(nullptr), Callback(FxEchoNotHandledEvents),
	  CallbackUserData(nullptr)
{
}

ISceneNodeAnimator::~ISceneNodeAnimator()
{
	setEventsManager(nullptr);
	for (u32 i = 0; i < TargetHolds.size(); ++i)
		if (TargetHolds[i])
			TargetHolds[i]->drop();
}

void ISceneNodeAnimator::setEventsManager(CEventsManager* manager)
{
	if (manager)
		manager->grab();
	if (EventsManager)
		EventsManager->drop();
	EventsManager = manager;
}

void ISceneNodeAnimator::setEventsCallback(EventsCallback callback, void* userData)
{
	Callback = callback;
	CallbackUserData = userData;
	if (EventsManager)
	{
		EventsManager->Callback = callback;
		EventsManager->UserData = userData;
	}
}

void ISceneNodeAnimator::makeEventsManager(const CColladaDatabase& db)
{
	setEventsManager(nullptr);
	const SCollada* root = db.getRoot();
	const STimedEvents* table = root ? db.image().ref<STimedEvents>(root->TimedEvents) : nullptr;
	if (!table)
		return;
	CEventsManager* m = new (EMH_DEFAULT) CEventsManager(db, table, Callback, CallbackUserData);
	setEventsManager(m);
	m->drop();
}

void ISceneNodeAnimator::updateTime(u32 timeMs)
{
	scene::ITimelineController* ctrl = getTimelineCtrl();
	if (!ctrl)
		return;
	const s32 prev = ctrl->CurrentTime;
	ctrl->update(static_cast<s32>(timeMs));
	const s32 cur = ctrl->CurrentTime;
	if (!EventsManager)
		return;
	const s32 start = ctrl->getCurrentClipStart();
	const s32 end = ctrl->getCurrentClipEnd();
	if (prev == cur || !EventsManager->Callback)
		return;
	// a callback may drop this animator (remove its node, switch what the node plays)
	grab();
	CEventsManager* events = EventsManager;
	if (prev < cur)
		events->deliver(prev, cur, cur, this);
	// taken as one wrap of a looping clip
	else if (events->deliver(prev, end, static_cast<s32>(static_cast<s64>(end) + cur - start), this))
		events->deliver(start, cur, cur, this);
	drop();
}

void ISceneNodeAnimator::onBind(scene::ISceneNode* node)
{
	if (node == BoundNode)
		return;
	BoundNode = node;
	if (getTargetCount() != 0)
		forceBind();
}

void ISceneNodeAnimator::onUnbind(scene::ISceneNode* node)
{
	const c8* uid = node ? node->getUID() : nullptr;
	for (s32 i = 0; uid && i < getTargetCount(); ++i)
		if (sameText(getBindURI(i), uid))
		{
			setTarget(i, nullptr);
			holdTarget(i, nullptr);
		}
	// no reference is held on the bound node, whose tree holds what the targets write
	// into: once it lets the animator go, all of it may go
	if (node && node == BoundNode)
		forceUnbindAll();
}

namespace
{

bool sameNoCase(const c8* a, const c8* b) { return a && b && strcasecmp(a, b) == 0; }

const c8* const ParticleParameters[] = {"BirthRate", "TargetSize", "SizeVariation", "Speed", "SpeedVariation",
	"Direction", "DirectionVariation", "SpinTime", "SpinVariation", "SpinPhase", "SpinPhaseVariation", "SpinAxis",
	"SpinAxisVariation", "AnimOffset", "AnimOffsetVariation", "AnimLength", "AnimLengthVariation",
	"AnimScaleMultiplier", "AnimScaleMultiplierVariation"};

bool isMaterialType(u32 t) { return (t >= 21 && t <= 26) || (t >= 47 && t <= 61) || (t >= 257 && t <= 261); }

// Kinds whose get operations write raw value bytes that the bound object does
// not hold (a visibility word into a node, a colour or matrix values into a
// material): only applying may reach those objects.
bool isObjectKind(u32 t) { return t == 20 || (isMaterialType(t) && t != 26); }

} // namespace

void* ISceneNodeAnimator::bindTarget(const c8* uri, u32 type, const SChannel& channel, IReferenceCounted*& holder)
{
	holder = nullptr;
	if (!uri)
		return nullptr;
	if ((type >= 1 && type <= 5) || (type >= 9 && type <= 13) || type == 20)
	{
		scene::ISceneNode* node = BoundNode->getSceneNodeFromUID(uri);
		if (!node)
			return nullptr;
		node->addBindedAnimator(this);
		if (type <= 4)
		{
			node->setIsAnimated(4, true);
			return &node->getPosition();
		}
		if (type == 5 || type == 9)
		{
			node->setIsAnimated(2, true);
			return &node->getRotation();
		}
		if (type != 20)
		{
			node->setIsAnimated(1, true);
			return &node->getScale();
		}
		return node;
	}
	// the instance node answers "daer" too: only a real root has registries
	IRootSceneNode* root = dynamic_cast<IRootSceneNode*>(BoundNode);
	if (!root)
		return nullptr;
	if (type == SChannel::MORPH_WEIGHT)
	{
		for (CColladaMorphingMesh* m : root->MorphingMeshes)
			if (sameText(m->UID, uri))
			{
				holder = m;
				return m->getTargetWeight(channel.Sub);
			}
		return nullptr;
	}
	if (type == SChannel::IMAGE_SEQUENCE)
	{
		for (CImage* im : root->Images)
			if (sameText(im->UID, uri))
			{
				holder = im;
				return &im->CurrentTexture;
			}
		CImage* im = root->Database.constructImage(uri, root);
		if (!im)
			return nullptr;
		root->Images.push_back(im);
		holder = im;
		return &im->CurrentTexture;
	}
	if (type == SChannel::LIGHT_COLOR)
	{
		for (CLightSceneNode* l : root->Lights)
			if (sameText(l->Database.image().text(l->getLightID()), uri))
			{
				holder = l;
				return &l->getLightData().DiffuseColor;
			}
		return nullptr;
	}
	if (isMaterialType(type))
	{
		for (CMaterial* m : root->Materials)
		{
			const SMaterial* record = m->getMaterialRecord();
			const CResImage& img = m->Database.image();
			const SEffect* effect = record ? img.ref<SEffect>(record->Effect) : nullptr;
			if (!effect || !sameText(img.text(effect->ID), uri))
				continue;
			video::SMaterial& material = m->getMaterial();
			if (CImage* im = m->getImage())
				if (im->CurrentTexture != material.getTexture(0))
					material.setTexture(0, im->CurrentTexture);
			holder = m;
			return &material;
		}
		return nullptr;
	}
	if (type >= 28 && type <= 46)
	{
		for (CParticleSystemSceneNode* p : root->ParticleSystems)
			if (sameNoCase(p->getUID(), uri))
			{
				holder = p;
				return p->getParticleSystem() ? p->getParticleSystem()->getParameter(ParticleParameters[type - 28])
											  : nullptr;
			}
		return nullptr;
	}
	return nullptr;
}

void ISceneNodeAnimator::forceBind()
{
	if (!BoundNode)
		return;
	const s32 count = getTargetCount();
	for (s32 i = 0; i < count; ++i)
	{
		const SChannel* channel = getAnimationTrack(i);
		void* target = nullptr;
		IReferenceCounted* holder = nullptr;
		if (channel && canBind(i))
			target = bindTarget(getBindURI(i), channel->ChannelType, *channel, holder);
		else if (channel)
			os::Printer::log("Animation keys do not fit the asset file; channel left unbound", getBindURI(i),
				ELL_WARNING);
		setTarget(i, target);
		holdTarget(i, target ? holder : nullptr);
		markObject(i, target && isObjectKind(channel ? channel->ChannelType : 0));
	}
}

void ISceneNodeAnimator::markObject(s32 index, bool object)
{
	if (index < 0)
		return;
	while (ObjectTargets.size() <= static_cast<u32>(index))
		ObjectTargets.push_back(false);
	ObjectTargets[index] = object;
}

void ISceneNodeAnimator::holdTarget(s32 index, IReferenceCounted* object)
{
	if (index < 0 || (!object && static_cast<u32>(index) >= TargetHolds.size()))
		return;
	while (TargetHolds.size() <= static_cast<u32>(index))
		TargetHolds.push_back(nullptr);
	if (object)
		object->grab();
	if (TargetHolds[index])
		TargetHolds[index]->drop();
	TargetHolds[index] = object;
}

void ISceneNodeAnimator::setSlotTarget(s32 index, void* target)
{
	setTarget(index, target);
	holdTarget(index, nullptr);
	if (static_cast<u32>(index) < ObjectTargets.size())
		ObjectTargets[index] = false;
}

void ISceneNodeAnimator::forceUnbind(const c8* uri)
{
	for (s32 i = 0; i < getTargetCount(); ++i)
		if (sameText(getBindURI(i), uri))
		{
			setTarget(i, nullptr);
			holdTarget(i, nullptr);
		}
}

void ISceneNodeAnimator::forceUnbindAll()
{
	scene::ISceneNode* bound = BoundNode;
	if (!bound)
		return;
	// forgotten first: a target may name the bound node itself, whose unbinding calls back
	BoundNode = nullptr;
	for (s32 i = 0; i < getTargetCount(); ++i)
	{
		const c8* uri = getBindURI(i);
		if (scene::ISceneNode* node = uri ? bound->getSceneNodeFromUID(uri) : nullptr)
			node->removeBindedAnimator(this);
		setTarget(i, nullptr);
		holdTarget(i, nullptr);
	}
}

s32 ISceneNodeAnimator::findCompatibleTarget(const SChannel& channel, const c8* uri)
{
	for (s32 i = 0; i < getTargetCount(); ++i)
	{
		const SChannel* c = getAnimationTrack(i);
		if (!c || !sameText(getBindURI(i), uri))
			continue;
		if (channel.ChannelType == SChannel::MORPH_WEIGHT ? c->Sub == channel.Sub : c->ChannelType == channel.ChannelType)
			return i;
	}
	return -1;
}

bool ISceneNodeAnimator::hasCompatibleTarget(const SChannel& channel, const c8* uri)
{
	return findCompatibleTarget(channel, uri) >= 0;
}

bool ISceneNodeAnimator::setCompatibleTarget(const SChannel& channel, const c8* uri, void* target)
{
	const s32 i = findCompatibleTarget(channel, uri);
	if (i < 0)
		return false;
	setSlotTarget(i, target);
	return true;
}

void ISceneNodeAnimator::setTarget(const c8* uri, void* target)
{
	for (s32 i = 0; i < getTargetCount(); ++i)
		if (sameText(getBindURI(i), uri))
		{
			setTarget(i, target);
			holdTarget(i, nullptr);
			return;
		}
}

} // namespace collada
} // namespace ruv
