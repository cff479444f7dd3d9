#ifndef RUV_COLLISION_CMETATRIANGLESELECTOR_H_INCLUDED
#define RUV_COLLISION_CMETATRIANGLESELECTOR_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/scene/IMetaTriangleSelector.h"

namespace ruv
{
namespace scene
{

//! The triangles of several selectors, each member filling the stretch behind the
//! previous one's answer.
class CMetaTriangleSelector : public IMetaTriangleSelector
{
public:
	CMetaTriangleSelector() {}
	~CMetaTriangleSelector() override;

	s32 getTriangleCount() const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3d<f32>& box, const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3d<f32>& line, const core::matrix4* transform = nullptr) const override;

	void addTriangleSelector(ITriangleSelector* toAdd) override;
	bool removeTriangleSelector(ITriangleSelector* toRemove) override;
	void removeAllTriangleSelectors() override;

	//! True when the selector is this one or lies among the members at any depth.
	bool contains(const ITriangleSelector* selector) const;

private:
	template <class Query>
	void collect(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, Query query) const;

	core::array<ITriangleSelector*> Selectors;
};

} // namespace scene
} // namespace ruv

#endif
