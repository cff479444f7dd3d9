#include "engine/collada/CDynamicAnimationSet.h"

#include "engine/collada/CAnimationTrack.h"

namespace ruv
{
namespace collada
{

s32 CDynamicAnimationSet::findCopy(const CColladaDatabase& db, const SAnimation* animation) const
{
	const SChannel* channel = animation ? animation_track::channelOf(db.image(), *animation) : nullptr;
	const c8* uri = channel ? db.image().text(channel->Target) : nullptr;
	if (!uri)
		return -2;
	for (u32 i = 0; i < Copies.size(); ++i)
		if (Copies[i].ChannelType == channel->ChannelType && Copies[i].Sub == channel->Sub && CopyURIs[i] == uri)
			return static_cast<s32>(i);
	return -1;
}

s32 CDynamicAnimationSet::addAnimation(const CColladaDatabase& db, const SAnimation* animation)
{
	const s32 found = findCopy(db, animation);
	if (found != -1)
		return found < 0 ? -1 : found;
	const animation_track::CAnimationTrackEx* handler = db.getAnimationTrackEx(animation);
	if (!handler)
		return -1;
	const SChannel* channel = animation_track::channelOf(db.image(), *animation);
	Copies.push_back(*channel);
	CopyURIs.push_back(core::stringc(db.image().text(channel->Target)));
	Handlers.push_back(handler);
	return static_cast<s32>(Handlers.size()) - 1;
}

void CDynamicAnimationSet::removeCopy(u32 k)
{
	Copies.erase(k);
	CopyURIs.erase(k);
	Handlers.erase(k);
}

s32 CDynamicAnimationSet::remAnimation(const CColladaDatabase& db, const SAnimation* animation)
{
	const s32 found = findCopy(db, animation);
	if (found < 0)
		return -1;
	removeCopy(static_cast<u32>(found));
	return found;
}

s32 CDynamicAnimationSet::addAnimationLibrary(const CColladaDatabase& database)
{
	const s32 i = CAnimationSet::addAnimationLibrary(database);
	Rebuild = true;
	return i;
}

s32 CDynamicAnimationSet::getDatabaseIndex(const CColladaDatabase& database) const
{
	for (u32 i = 0; i < Databases.size(); ++i)
		if (Databases[i].getResFile() == database.getResFile())
			return static_cast<s32>(i);
	return -1;
}

void CDynamicAnimationSet::remAnimationLibrary(CColladaDatabase& database)
{
	const s32 i = getDatabaseIndex(database);
	if (i >= 0)
		remAnimationLibrary(static_cast<u32>(i));
}

void CDynamicAnimationSet::remAnimationLibrary(u32 index)
{
	if (index >= Databases.size())
		return;
	Retired.push_back(Databases[index]);
	Databases.erase(index);
	Rebuild = true;
}

void CDynamicAnimationSet::clearTracks()
{
	Copies.clear();
	CopyURIs.clear();
	Handlers.clear();
	Bindings.clear();
	AnimatedTrackCount = 0;
	Rebuild = true;
}

void CDynamicAnimationSet::clearSet()
{
	for (u32 d = 0; d < Databases.size(); ++d)
		Retired.push_back(Databases[d]);
	Databases.clear();
	Rebuild = true;
}

void CDynamicAnimationSet::compile()
{
	if (!Rebuild)
		return;
	Copies.clear();
	CopyURIs.clear();
	Handlers.clear();
	Bindings.clear();
	AnimatedTrackCount = 0;
	for (u32 d = 0; d < Databases.size(); ++d)
	{
		const SCollada* root = Databases[d].getRoot();
		for (u32 i = 0; root && i < root->Animations.Count; ++i)
			addAnimation(Databases[d], Databases[d].getAnimation(static_cast<s32>(i)));
	}
	for (u32 d = 0; d < Databases.size(); ++d)
		for (u32 k = 0; k < Copies.size();)
		{
			const SBinding b = bindingFor(Databases[d], k);
			if (b.Kind == 1 && !b.DefaultValue)
				removeCopy(k);
			else
				++k;
		}
	AnimatedTrackCount = Copies.size();
	Bindings.set_used(AnimatedTrackCount * Databases.size());
	for (u32 d = 0; d < Databases.size(); ++d)
		for (u32 c = 0; c < AnimatedTrackCount; ++c)
			Bindings[d * AnimatedTrackCount + c] = bindingFor(Databases[d], c);
	Retired.clear();
	Rebuild = false;
}

void CDynamicAnimationSet::addAnimationLibraryBindings(const CColladaDatabase& database)
{
	Databases.push_back(database);
	for (u32 c = 0; c < AnimatedTrackCount; ++c)
		Bindings.push_back(bindingFor(database, c));
}

void CDynamicAnimationSet::remAnimationLibraryBindings(u32 index)
{
	if (index >= Databases.size())
		return;
	const u32 stride = AnimatedTrackCount;
	// rows are only as many as the bindings hold
	if (static_cast<u64>(index + 1) * stride <= Bindings.size())
		for (u32 c = 0; c < stride; ++c)
			Bindings.erase(index * stride);
	Databases.erase(index);
}

void CDynamicAnimationSet::remAnimationLibraryBindings(CColladaDatabase& database)
{
	const s32 i = getDatabaseIndex(database);
	if (i >= 0)
		remAnimationLibraryBindings(static_cast<u32>(i));
}

void CDynamicAnimationSet::overwriteAnimationLibraryBindings(const CColladaDatabase& database, u32 index)
{
	if (index >= Databases.size())
		return;
	Databases[index] = database;
	for (u32 c = 0; c < AnimatedTrackCount; ++c)
		if (static_cast<u64>(index) * AnimatedTrackCount + c < Bindings.size())
			Bindings[index * AnimatedTrackCount + c] = bindingFor(database, c);
}

void CDynamicAnimationSet::overwriteAnimationLibraryBindings(const CColladaDatabase& database, CColladaDatabase& old)
{
	const s32 i = getDatabaseIndex(old);
	if (i >= 0)
		overwriteAnimationLibraryBindings(database, static_cast<u32>(i));
}

} // namespace collada
} // namespace ruv
