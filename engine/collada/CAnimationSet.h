#ifndef RUV_COLLADA_CANIMATIONSET_H_INCLUDED
#define RUV_COLLADA_CANIMATIONSET_H_INCLUDED

#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"

namespace ruv
{
namespace collada
{

//! Animation files that drive one skeleton, compiled into one channel layout
//! and, per file and channel, whether the file animates it or only rests it.
class CAnimationSet : public virtual IReferenceCounted
{
public:
	enum E_MISMATCH_BEHAVIOR
	{
		EMB_REMOVE = 0,
		EMB_KEEP = 1
	};

	struct SBinding
	{
		//! 2 animated, 1 rest value only.
		s32 Kind;
		const void* DefaultValue;
		const SAnimation* Animation;
		//! Resolved when the binding is made, so that sampling looks nothing up
		//! per frame: the animation's own handler and, when that handler samples
		//! by its keys alone, the checked keys and the default value block
		//! (Keys.Count 0 otherwise: sample through the handler).
		const animation_track::CAnimationTrackEx* Track;
		animation_track::SKeys Keys;
		const void* KeyDefault;
	};

	CAnimationSet();
	~CAnimationSet() override;

	//! Adds the animation's channel of db's file if new; its index, or -1 for a
	//! type without handler.
	virtual s32 addAnimation(const CColladaDatabase& db, const SAnimation* animation);
	virtual s32 remAnimation(const CColladaDatabase&, const SAnimation*) { return 0; }
	virtual const SChannel* getChannel(u32 i) const { return i < Channels.size() ? Channels[i] : nullptr; }
	//! The bind URI of channel i (records keep their texts as offsets into their file).
	virtual const c8* getChannelURI(u32 i) const { return i < ChannelURIs.size() ? ChannelURIs[i] : nullptr; }
	virtual u32 getChannelCount() const { return Handlers.size(); }
	void setMismatchBehavior(E_MISMATCH_BEHAVIOR b) { Mismatch = b; }
	const SChannel* getAnimationTrack(s32 i) const { return getChannel(static_cast<u32>(i)); }
	const animation_track::CAnimationTrackEx* getAnimationTrackEx(s32 i) const
	{
		return i >= 0 && static_cast<u32>(i) < Handlers.size() ? Handlers[i] : nullptr;
	}
	virtual s32 addAnimationLibrary(const CColladaDatabase& database);
	virtual void remAnimationLibrary(CColladaDatabase&) {}
	virtual void remAnimationLibrary(s32) {}
	virtual void compile();

	s32 getAnimationCount() const { return static_cast<s32>(Databases.size()); }
	u32 getAnimatedTrackCount() const { return AnimatedTrackCount; }
	CColladaDatabase* getDatabase(s32 i) { return i >= 0 && static_cast<u32>(i) < Databases.size() ? &Databases[i] : nullptr; }
	const SBinding* getBinding(s32 i) const
	{
		return i >= 0 && static_cast<u32>(i) < Bindings.size() ? &Bindings[i] : nullptr;
	}
	u32 getBindingCount() const { return Bindings.size(); }
	s32 getAnimationStart(s32 i) const;
	s32 getAnimationEnd(s32 i) const;
	s32 getAnimationLength(s32 i) const;

	//! The binding of one library for channel c (shared by the dynamic set).
	SBinding bindingFor(const CColladaDatabase& db, u32 c) const;

protected:
	//! First and last key times of the first animation of database i.
	bool keySpan(s32 i, s32& first, s32& last) const;
	void removeChannel(u32 k);

	E_MISMATCH_BEHAVIOR Mismatch;
	core::array<const SChannel*> Channels;
	core::array<const c8*> ChannelURIs;
	core::array<const animation_track::CAnimationTrackEx*> Handlers;
	core::array<CColladaDatabase> Databases;
	core::array<SBinding> Bindings;
	u32 AnimatedTrackCount;
};

} // namespace collada
} // namespace ruv

#endif
