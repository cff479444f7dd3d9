#ifndef RUV_COLLADA_CDYNAMICANIMATIONSET_H_INCLUDED
#define RUV_COLLADA_CDYNAMICANIMATIONSET_H_INCLUDED

#include "engine/collada/CAnimationSet.h"

namespace ruv
{
namespace collada
{

//! An animation set whose libraries may be added, removed and replaced after
//! compiling, by a full rebuild or by editing binding rows in place. It keeps
//! its own copies of the channels (with their bind URIs, since a library that
//! provided one may go).
class CDynamicAnimationSet : public CAnimationSet
{
public:
	CDynamicAnimationSet() : Rebuild(true) {}

	s32 addAnimation(const CColladaDatabase& db, const SAnimation* animation) override;
	s32 remAnimation(const CColladaDatabase& db, const SAnimation* animation) override;
	const SChannel* getChannel(u32 i) const override { return i < Copies.size() ? &Copies[i] : nullptr; }
	const c8* getChannelURI(u32 i) const override { return i < CopyURIs.size() ? CopyURIs[i].c_str() : nullptr; }
	s32 addAnimationLibrary(const CColladaDatabase& database) override;
	void remAnimationLibrary(CColladaDatabase& database) override;
	using CAnimationSet::remAnimationLibrary;
	void compile() override;

	s32 getDatabaseIndex(const CColladaDatabase& database) const;
	void remAnimationLibrary(u32 index);
	void clearTracks();
	void clearSet();
	void addAnimationLibraryBindings(const CColladaDatabase& database);
	void remAnimationLibraryBindings(u32 index);
	void remAnimationLibraryBindings(CColladaDatabase& database);
	void overwriteAnimationLibraryBindings(const CColladaDatabase& database, u32 index);
	void overwriteAnimationLibraryBindings(const CColladaDatabase& database, CColladaDatabase& old);
	bool needsRebuild() const { return Rebuild; }

private:
	void removeCopy(u32 k);
	s32 findCopy(const CColladaDatabase& db, const SAnimation* animation) const;

	bool Rebuild;
	core::array<SChannel> Copies;
	core::array<core::stringc> CopyURIs;
	//! Libraries removed since the last compile: until it refills them, the
	//! binding rows still point into their files, which must stay loaded.
	core::array<CColladaDatabase> Retired;
};

} // namespace collada
} // namespace ruv

#endif
