#ifndef RUV_LOADERS_CSTLMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CSTLMESHFILELOADER_H_INCLUDED

#include "engine/core/vector3d.h"
#include "engine/scene/IMeshLoader.h"

namespace ruv
{
namespace scene
{

//! Reads STL solids, text or binary, into one static mesh.
class CSTLMeshFileLoader : public IMeshLoader
{
public:
	//! True for names containing ".stl" anywhere.
	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! A text cursor over the file held in memory; it never passes End.
	struct TextCursor
	{
		const c8* Pos;
		const c8* End;
	};
	//! Skips separators, then returns the next token's start and length (0 at the end).
	static const c8* getNextToken(TextCursor& cursor, u32& length);
	static void getNextVector(TextCursor& cursor, core::vector3df& vec);
	static void goNextWord(TextCursor& cursor);
	static void goNextLine(TextCursor& cursor);
};

} // namespace scene
} // namespace ruv

#endif
