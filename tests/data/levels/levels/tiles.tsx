<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.1" name="tiles" tilewidth="32" tileheight="32" spacing="2" margin="1" tilecount="16" columns="8">
 <image source="tiles.png" width="272" height="68"/>
 <tile id="0"><properties><property name="kind" value="grass_left"/></properties></tile>
 <tile id="1"><properties><property name="kind" value="grass_mid"/></properties></tile>
 <tile id="2"><properties><property name="kind" value="grass_right"/></properties></tile>
 <tile id="3"><properties><property name="kind" value="soil"/></properties></tile>
 <tile id="4"><properties><property name="kind" value="block_top"/></properties></tile>
 <tile id="5"><properties><property name="kind" value="block"/></properties></tile>
 <tile id="6"><properties><property name="kind" value="plank"/></properties></tile>
 <tile id="7"><properties><property name="kind" value="plank_post"/></properties></tile>
 <tile id="8"><properties><property name="kind" value="flower"/></properties></tile>
 <tile id="9"><properties><property name="kind" value="bush"/></properties></tile>
 <tile id="10"><properties><property name="kind" value="rock"/></properties></tile>
 <tile id="11"><properties><property name="kind" value="sign"/></properties></tile>
 <tile id="12"><properties><property name="kind" value="grass_tuft"/></properties></tile>
 <tile id="13"><properties><property name="kind" value="mushroom_deco"/></properties></tile>
 <tile id="14"><properties><property name="kind" value="soil_left"/></properties></tile>
 <tile id="15"><properties><property name="kind" value="soil_right"/></properties></tile>
</tileset>
