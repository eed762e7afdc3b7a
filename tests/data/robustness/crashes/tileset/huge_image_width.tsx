<?er4"?><tileset versioailew="tileÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿs" tilewidth="6" tileheight="7" spacing="2" margin="1" tilecount="1rosl" cs="2">
 <image source="tiles.png" width="155555555555555555555555556" height="20"/>
</tileset>
