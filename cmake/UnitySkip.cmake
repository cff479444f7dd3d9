# Units that compile alone in a unity build (see cmake/Project.cmake), from the
# top of the tree, each with the name it would clash on in a batch ("using X":
# its using-directive would make the names of the units after it ambiguous).
set(KV_UNITY_SKIP
  community/graphics/CVidoGraphicsGL.cpp # kOne
  community/screens/VidoStateChatInvitation.cpp # text
  community/screens/VidoStateFriends.cpp # text
  community/screens/VidoStateLogin.cpp # addItem, text
  community/screens/VidoStateMenu.cpp # pushScreen, text
  community/screens/VidoStateMessage.cpp # orEmpty
  community/screens/VidoStateProfile.cpp # orEmpty
  engine/image/CImageLoaderPNG.cpp # decode (an overload)
  engine/loaders/CQ3LevelMesh.cpp # readName (an overload)
  engine/loaders/CXMeshFileLoader.cpp # isSpace, isSeparator
  engine/mesh/CMeshManipulator.cpp # vec3
  engine/nodes/COctTreeSceneNode.cpp # isTransparent
  engine/skinned/CSkinnedMesh2.cpp # copyBuffer
  game/menu/MenuOnlineCommands.cpp # prepared (an overload)
  game/objects/AnimScript.cpp # readInts (an overload)
  online/web/QuillonUserFriend.cpp # nameKey
  platform/pdk/PDL.cpp # record
  swf/movie/sprite_definition.cpp # empty_frame
  swf/text/text_character_def.cpp # in_tag (an overload)
  tests/community/screens/VidoStateFriendsTest.cpp # person
  tests/game/hud/MenuDrawingTest.cpp # Red
  tests/game/menu/MenuStackTest.cpp # Lines, Page
  tests/game/objects/CharacterSightTest.cpp # FacingX
  tests/game/objects/ProjectileTest.cpp # bytes (an overload)
  tests/game/world/GameObjectManagerTest.cpp # Manager
  tests/game/world/PathFindingGridTest.cpp # load
  tests/online/web/MessageTest.cpp # orNone
  tests/online/web/ServerConfigTest.cpp # Calls
  tests/online/web/UserTest.cpp # text
  tests/online/web/WebComponentTest.cpp # Calls
  tests/swf/builtins/ColorAndGeometryTest.cpp # using kvtest::expr: array
  tests/swf/builtins/DisplayBuiltinsDrawingTest.cpp # geom
  tests/swf/builtins/GlobalFunctionsTest.cpp # call, using kvtest::expr: array
  tests/swf/builtins/KeyAndBroadcasterTest.cpp # using kvtest::expr: array
  tests/swf/builtins/MovieClipMethodsTest.cpp # call, using kvtest::expr: array
  tests/swf/builtins/MovieLoadingTest.cpp # using kvtest::expr: array
  tests/swf/builtins/NetworkObjectsTest.cpp # using kvtest::expr: array
  tests/swf/builtins/ScriptValuesTest.cpp # using kvtest::expr: array
  tests/swf/builtins/SoundAndTextFormatTest.cpp # using kvtest::expr: array
  tools/writers/CollisionMeshWriter.cpp # put32
  tools/writers/GameDataWriter.cpp # putText
  tools/writers/GridResourceWriter.cpp # putInt
  tools/writers/HeightMapWriter.cpp # put32
  tools/writers/LevelDataWriter.cpp # putText
  tools/writers/MeshFileWriters/BspWriter.cpp # put32
  tools/writers/MeshFileWriters/LmtsWriter.cpp # count
  tools/writers/MeshFileWriters/Md2Writer.cpp # put16, put32
  tools/writers/MeshFileWriters/Ms3dWriter.cpp # put16, put32, putFloat
  tools/writers/MeshFileWriters/My3dWriter.cpp # count, field
  tools/writers/MeshFileWriters/OctWriter.cpp # count
)
