#ifndef RUV_SCENE_ETERRAINELEMENTS_H_INCLUDED
#define RUV_SCENE_ETERRAINELEMENTS_H_INCLUDED

namespace ruv
{
namespace scene
{

//! Vertices along one side of a terrain patch.
enum E_TERRAIN_PATCH_SIZE
{
	ETPS_9 = 9,
	ETPS_17 = 17,
	ETPS_33 = 33,
	ETPS_65 = 65,
	ETPS_129 = 129
};

} // namespace scene
} // namespace ruv

#endif
