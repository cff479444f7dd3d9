#include "engine/scene/CSceneNodeAnimatorChannelLibrary.h"

#include "engine/scene/ISceneNode.h"
#include "engine/scene/ITimelineController.h"

#include <cstdlib>
#include <cstring>

namespace ruv
{
namespace scene
{

CSceneNodeAnimatorChannelLibrary::~CSceneNodeAnimatorChannelLibrary()
{
	for (u32 i = 0; i < ChannelAnimators.size(); ++i)
		ChannelAnimators[i]->drop();
}

void CSceneNodeAnimatorChannelLibrary::addChannelAnimator(CChannelAnimator* channel)
{
	if (!channel)
		return;
	channel->grab();
	ChannelAnimators.push_back(channel);
	if (channel->getLength() > Length)
		Length = channel->getLength();
}

void CSceneNodeAnimatorChannelLibrary::animateNode(ISceneNode*, u32 timeMs)
{
	u32 t;
	if (ITimelineController* ctrl = getTimelineCtrl())
	{
		ctrl->update(static_cast<s32>(timeMs));
		t = static_cast<u32>(ctrl->CurrentTime);
	}
	else
		t = Length > 0 ? timeMs % static_cast<u32>(Length) : 0;
	for (u32 i = 0; i < ChannelAnimators.size(); ++i)
		ChannelAnimators[i]->animate(t);
}

ISceneNodeAnimator* CSceneNodeAnimatorChannelLibrary::createClone()
{
	CSceneNodeAnimatorChannelLibrary* copy = new (EMH_DEFAULT) CSceneNodeAnimatorChannelLibrary();
	for (u32 i = 0; i < ChannelAnimators.size(); ++i)
		if (CChannelAnimator* c = ChannelAnimators[i]->createClone())
		{
			copy->addChannelAnimator(c);
			c->drop();
		}
	return copy;
}

void CSceneNodeAnimatorChannelLibrary::BindChannel(s32 index, void* target)
{
	if (index >= 0 && static_cast<u32>(index) < ChannelAnimators.size())
		ChannelAnimators[index]->bind(target);
}

const core::stringc* CSceneNodeAnimatorChannelLibrary::getChannelBindURI(s32 index) const
{
	return index >= 0 && static_cast<u32>(index) < ChannelAnimators.size()
		? &ChannelAnimators[index]->getChannelBindURI()
		: nullptr;
}

void CSceneNodeAnimatorChannelLibrary::OnBind(ISceneNode* node)
{
	BoundNode = node;
	BindChannels();
}

void CSceneNodeAnimatorChannelLibrary::BindChannels()
{
	for (u32 i = 0; i < ChannelAnimators.size(); ++i)
		BindChannel(ChannelAnimators[i]);
}

void CSceneNodeAnimatorChannelLibrary::BindChannel(CChannelAnimator* channel)
{
	const core::stringc uri = channel->getChannelBindURI();
	const c8* text = uri.c_str();
	const c8* slash = std::strchr(text, '/');
	ISceneNode* node = nullptr;
	const c8* target = text;
	// without a bound node there is nothing to look below
	if (slash && BoundNode)
	{
		const core::stringc id(text, static_cast<u32>(slash - text));
		node = BoundNode->getSceneNodeFromUID(id.c_str());
	}
	if (slash)
		target = slash + 1;
	if (!node)
	{
		channel->bind(nullptr);
		return;
	}
	if (std::strncmp(target, "transform", 9) != 0)
		return;
	if (target[9] == 0)
	{
		channel->BindsWholeNode = 1;
		channel->bind(node);
		node->setIsAnimated(1, true);
		node->setIsAnimated(2, true);
		node->setIsAnimated(4, true);
		return;
	}
	channel->BindsWholeNode = 0;
	const c8* open = std::strchr(target, '(');
	const long r = open ? std::strtol(open + 1, nullptr, 10) : 0;
	const c8* close = open ? std::strchr(open, ')') : nullptr;
	const c8* open2 = close ? std::strchr(close, '(') : nullptr;
	const long c = open2 ? std::strtol(open2 + 1, nullptr, 10) : 0;
	if (r != 3 || c < 0 || c > 2)
		return;
	core::vector3df& p = node->getPosition();
	channel->bind(c == 0 ? &p.X : (c == 1 ? &p.Y : &p.Z));
	node->setIsAnimated(4, true);
}

} // namespace scene
} // namespace ruv
