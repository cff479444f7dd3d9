#ifndef RUV_VIDEO_EMATERIAL_TYPES_H_INCLUDED
#define RUV_VIDEO_EMATERIAL_TYPES_H_INCLUDED

namespace ruv
{
namespace video
{

//! Ids of the built-in material renderers; renderers added at run time take ids from 27 on.
enum E_MATERIAL_TYPE
{
	EMT_SOLID = 0,
	EMT_SOLID_2_LAYER,
	EMT_SOLID_2_LAYER_DECAL,
	EMT_LIGHTMAP,
	EMT_LIGHTMAP_ADD,
	EMT_LIGHTMAP_M2,
	EMT_LIGHTMAP_M4,
	EMT_LIGHTMAP_LIGHTING,
	EMT_LIGHTMAP_LIGHTING_M2,
	EMT_LIGHTMAP_LIGHTING_M4,
	EMT_DETAIL_MAP,
	EMT_SPHERE_MAP,
	EMT_REFLECTION_2_LAYER,
	EMT_TRANSPARENT_ADD_COLOR,
	EMT_TRANSPARENT_ALPHA_CHANNEL,
	EMT_TRANSPARENT_ALPHA_CHANNEL_REF,
	EMT_TRANSPARENT_VERTEX_ALPHA,
	EMT_TRANSPARENT_REFLECTION_2_LAYER,
	EMT_NORMAL_MAP_SOLID,
	EMT_NORMAL_MAP_TRANSPARENT_ADD_COLOR,
	EMT_NORMAL_MAP_TRANSPARENT_VERTEX_ALPHA,
	EMT_PARALLAX_MAP_SOLID,
	EMT_PARALLAX_MAP_TRANSPARENT_ADD_COLOR,
	EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA,
	EMT_ONETEXTURE_BLEND,
	EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA,
	EMT_2D_ALPHA,
	EMT_BUILT_IN_COUNT
};


//! Names of the built-in types in id order, ending with a null entry; materials are saved under them.
inline const char* const sBuiltInMaterialTypeNames[] = {"solid",
                                                        "solid_2layer",
                                                        "solid_2layer_decal",
                                                        "lightmap",
                                                        "lightmap_add",
                                                        "lightmap_m2",
                                                        "lightmap_m4",
                                                        "lightmap_light",
                                                        "lightmap_light_m2",
                                                        "lightmap_light_m4",
                                                        "detail_map",
                                                        "sphere_map",
                                                        "reflection_2layer",
                                                        "trans_add",
                                                        "trans_alphach",
                                                        "trans_alphach_ref",
                                                        "trans_vertex_alpha",
                                                        "trans_reflection_2layer",
                                                        "normalmap_solid",
                                                        "normalmap_trans_add",
                                                        "normalmap_trans_vertexalpha",
                                                        "parallaxmap_solid",
                                                        "parallaxmap_trans_add",
                                                        "parallaxmap_trans_vertexalpha",
                                                        "onetexture_blend",
                                                        "trans_texture_vertex_alpha",
                                                        "2d_alpha",
                                                        0};

//! Bits of the material flag word.
enum E_MATERIAL_FLAG
{
	EMF_GOURAUD_SHADING = 0x0001,
	EMF_LIGHTING = 0x0002,
	//! In the flag word: derived, the diffuse colour travels in the vertex colours.
	EMF_COLOR_MATERIAL = 0x0004,
	EMF_NORMALIZE_NORMALS = 0x0008,
	EMF_FOG_ENABLE = 0x0010,
	EMF_WIREFRAME = 0x0020,
	EMF_POINTCLOUD = 0x0040,
	EMF_ZBUFFER = 0x0080,
	EMF_ZWRITE_ENABLE = 0x0100,
	EMF_BACK_FACE_CULLING = 0x0200,
	EMF_FRONT_FACE_CULLING = 0x0400,
	EMF_2D_USE_VERTEX_ALPHA = 0x0800,
	EMF_2D_USE_TEXTURE_ALPHA = 0x1000
};

//! Depth comparisons; code n is the GL comparison 0x200 + n.
enum E_COMPARISON_FUNC
{
	ECFN_NEVER = 0,
	ECFN_LESS,
	ECFN_EQUAL,
	ECFN_LESSEQUAL,
	ECFN_GREATER,
	ECFN_NOTEQUAL,
	ECFN_GREATEREQUAL,
	ECFN_ALWAYS
};

//! Bits of a material's change mask.
enum E_MATERIAL_CHANGE
{
	EMC_TYPE_AND_FLAGS = 0x01,
	EMC_TEXTURES = 0x02,
	EMC_STATE = 0x04,
	EMC_DIFFUSE = 0x08,
	EMC_TEXTURE_MATRIX = 0x10,
	//! the parts of the sort key, refreshed when the key is next read
	EMC_KEY_PARTS = EMC_TYPE_AND_FLAGS | EMC_TEXTURES | EMC_STATE
};

const unsigned MATERIAL_MAX_TEXTURES = 4;

} // namespace video
} // namespace ruv

#endif
