#include "engine/collada/CAnimationSet.h"

#include "engine/collada/CAnimationTrack.h"
#include "engine/os/os.h"

namespace ruv
{
namespace collada
{

CAnimationSet::CAnimationSet() : Mismatch(EMB_REMOVE), AnimatedTrackCount(0) {}

CAnimationSet::~CAnimationSet() {}

s32 CAnimationSet::addAnimation(const CColladaDatabase& db, const SAnimation* animation)
{
	const CResImage& img = db.image();
	const SChannel* channel = animation ? animation_track::channelOf(img, *animation) : nullptr;
	const c8* uri = channel ? img.text(channel->Target) : nullptr;
	if (!uri)
		return -1;
	for (u32 i = 0; i < Channels.size(); ++i)
		if (Channels[i]->ChannelType == channel->ChannelType && Channels[i]->Sub == channel->Sub &&
			sameText(ChannelURIs[i], uri))
			return static_cast<s32>(i);
	const animation_track::CAnimationTrackEx* handler = db.getAnimationTrackEx(animation);
	if (!handler)
		return -1;
	Channels.push_back(channel);
	ChannelURIs.push_back(uri);
	Handlers.push_back(handler);
	return static_cast<s32>(Handlers.size()) - 1;
}

s32 CAnimationSet::addAnimationLibrary(const CColladaDatabase& database)
{
	Databases.push_back(database);
	return static_cast<s32>(Databases.size()) - 1;
}

CAnimationSet::SBinding CAnimationSet::bindingFor(const CColladaDatabase& db, u32 c) const
{
	SBinding b;
	b.Kind = 1;
	b.DefaultValue = nullptr;
	b.Animation = nullptr;
	b.Track = nullptr;
	b.Keys = animation_track::SKeys{nullptr, 0, nullptr, 0};
	b.KeyDefault = nullptr;
	const SChannel* channel = getChannel(c);
	const c8* uri = getChannelURI(c);
	if (!channel || !uri)
		return b;
	const SAnimation* a = db.getAnimation(uri, channel->ChannelType, channel->Sub);
	const animation_track::CAnimationTrackEx* h = a ? db.getStoredTrackEx(a) : nullptr;
	// keys that do not fit the file leave the channel at rest
	if (a && h && h->canSample(db.image(), *a))
	{
		b.Kind = 2;
		b.Animation = a;
		b.Track = h;
		// the file stays loaded while the set holds its database: its keys can be kept
		if (!h->samplesByKeys() ||
			!animation_track::resolveKeys(db.image(), *a, 0, h->kind().getKeyBytes(), b.Keys))
			b.Keys.Count = 0;
		else
			b.KeyDefault = animation_track::defaultValue(db.image(), *a, h->kind().getDefaultBytes());
	}
	else if (a)
		os::Printer::log("Animation keys do not fit the asset file; channel not animated", uri, ELL_WARNING);
	void* rest = nullptr;
	if (db.getDefaultValue(uri, channel->ChannelType, &rest, channel->Sub))
		b.DefaultValue = rest;
	return b;
}

void CAnimationSet::removeChannel(u32 k)
{
	Channels.erase(k);
	ChannelURIs.erase(k);
	Handlers.erase(k);
}

void CAnimationSet::compile()
{
	for (u32 d = 0; d < Databases.size(); ++d)
	{
		const SCollada* root = Databases[d].getRoot();
		for (u32 i = 0; root && i < root->Animations.Count; ++i)
			addAnimation(Databases[d], Databases[d].getAnimation(static_cast<s32>(i)));
	}
	for (u32 d = 0; Mismatch == EMB_REMOVE && d < Databases.size(); ++d)
		for (u32 k = 0; k < getChannelCount();)
		{
			const SBinding b = bindingFor(Databases[d], k);
			if (b.Kind == 1 && !b.DefaultValue)
				removeChannel(k);
			else
				++k;
		}
	AnimatedTrackCount = getChannelCount();
	Bindings.set_used(AnimatedTrackCount * Databases.size());
	for (u32 d = 0; d < Databases.size(); ++d)
		for (u32 c = 0; c < AnimatedTrackCount; ++c)
			Bindings[d * AnimatedTrackCount + c] = bindingFor(Databases[d], c);
}

bool CAnimationSet::keySpan(s32 i, s32& first, s32& last) const
{
	first = last = 0;
	if (i < 0 || static_cast<u32>(i) >= Databases.size())
		return false;
	const SAnimation* a = Databases[i].getAnimation(0);
	animation_track::SKeys k;
	// a file whose first animation has no keys has no span
	if (!a || !animation_track::resolveKeys(Databases[i].image(), *a, 0, 0, k))
		return false;
	first = k.Times[0];
	last = k.Times[k.Count - 1];
	return true;
}

s32 CAnimationSet::getAnimationStart(s32 i) const
{
	s32 first, last;
	keySpan(i, first, last);
	return first;
}

s32 CAnimationSet::getAnimationEnd(s32 i) const
{
	s32 first, last;
	keySpan(i, first, last);
	return last;
}

s32 CAnimationSet::getAnimationLength(s32 i) const
{
	s32 first, last;
	keySpan(i, first, last);
	return static_cast<s32>(static_cast<s64>(last) - first);
}

} // namespace collada
} // namespace ruv
