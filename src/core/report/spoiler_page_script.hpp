#pragma once

#include <string_view>

namespace pebble {

// The spoiler page's own style. The bar stays at the top while the page scrolls; fighter headings
// stop below it when jumped to.
inline constexpr std::string_view kSpoilerStyle = R"css(<style>
body{font:14px/1.4 sans-serif;margin:0 2em 1em;color:#222;background:#fafafa}
pre{white-space:pre-wrap;word-break:break-all;background:#eee;padding:.3em;margin:0;display:inline-block;max-width:80em}
#bar{position:sticky;top:0;z-index:1;background:#fafafa;padding:.4em 0;border-bottom:1px solid #ccc}
#bar label{margin-right:1.2em}
#jump{margin-top:.3em;font-size:12px;display:flex;flex-wrap:wrap;gap:.1em .8em}
#jump a{white-space:nowrap}
#topline{font-size:1.1em;margin:.6em 0}
#note{color:#a40;margin-left:1em}
p.kit{color:#a40;font-weight:bold}
section.fighter{margin:1em 0;border-top:2px solid #889;scroll-margin-top:6em;content-visibility:auto;contain-intrinsic-size:auto 2000px}
table{border-collapse:collapse;margin:.3em 0}
td,th{border:1px solid #ccc;padding:1px 6px;text-align:left;vertical-align:top}
td.v{font-family:monospace;text-align:right}
td.v i{color:#888;font-style:normal;margin-left:.3em}
td.v i::before{content:"("}
td.v i::after{content:")"}
td.c{background:#ffd24d;font-weight:bold}
td.t{color:#667;font-size:12px}
.move{display:inline-block;vertical-align:top;margin:0 1em .8em 0}
.move h4{margin:.3em 0}
.none{color:#777}
summary{font-size:1.2em;font-weight:bold;margin:.6em 0;cursor:pointer}
img.texture{image-rendering:pixelated;min-width:96px;border:1px solid #ccc}
p.when-only{display:none}
body.only p.when-only{display:block}
body.only tr.same,body.only li.same{display:none}
#summary td.n{text-align:right;font-family:monospace}
#summary-fighters{columns:12em;list-style:none;padding:0;margin:.3em 0;max-width:80em}
#summary-fighters li{break-inside:avoid}
#summary-fighters .n{font-family:monospace;color:#555}
@media (max-width:700px){
body{margin:0 .5em 1em}
#bar label{display:inline-block;margin:.1em .8em .1em 0}
#jump{max-height:2.9em;overflow-y:auto}
section.fighter{scroll-margin-top:9em}
table{display:block;overflow-x:auto;max-width:100%}
.move{display:block;margin-right:0}
pre{max-width:100%}
}
</style>)css";

// Renders the fighters from the page's data (see fighter_changes) and runs the bar: the fighter
// menu, the search over names, tags and values, and the changes-only switch. The address may
// preset them, in any case: "page.html#fighter=fox&search=fsmash&view=all".
inline constexpr std::string_view kSpoilerScript = R"js(<script>
// Started after the parser is done, so the top of the page can be painted before the data is read.
setTimeout(function(){
var D=JSON.parse(document.getElementById('data').textContent);
var out=document.getElementById('fighters'),menu=document.getElementById('fighter'),
search=document.getElementById('search'),only=document.getElementById('changes'),note=document.getElementById('note');
function esc(s){return String(s).replace(/[&<>"']/g,function(c){return '&#'+c.charCodeAt(0)+';';});}
function changed(v){return Array.isArray(v);}
// Reals read alike everywhere: four places at most, always with a point (the global rules too).
function real(x){if(typeof x!=='number')return x;var t=x.toFixed(4).replace(/0+$/,'');return /\.$/.test(t)?t+'0':t;}
function cell(v,r){var f=r?real:function(x){return x;};
return changed(v)?'<td class="v c">'+esc(f(v[0]))+'<i>'+esc(f(v[1]))+'</i></td>':'<td class="v">'+esc(f(v))+'</td>';}
function tags(t){return D.tags[t].join(' ');}
// Whether any of the texts (values: both the new and the source's) holds the query.
function holds(q,texts){if(!q)return true;for(var i=0;i<texts.length;i++){var t=texts[i];
if(changed(t)){if(holds(q,t))return true;}else if(String(t).toLowerCase().indexOf(q)>=0)return true;}return false;}
function anyChanged(list){for(var i=0;i<list.length;i++)if(changed(list[i]))return true;return false;}
function table(head,rows){return rows.length?'<table><tr class="h">'+head+'</tr>'+rows.join('')+'</table>':'';}
function heads(names){return names.map(function(n){return '<th>'+esc(n)+'</th>';}).join('');}
function records(kind,list,labels,o,q){var rows=[];list.forEach(function(r,i){
var label=kind+i;if(o&&!anyChanged(r[1]))return;if(!holds(q,[label,tags(r[0])].concat(r[1])))return;
rows.push('<tr><td>'+label+'</td>'+r[1].map(function(v){return cell(v);}).join('')+'<td class="t">'+esc(tags(r[0]))+'</td></tr>');});
return table(heads([kind==='hitbox'?'Hitbox':'Throw'].concat(labels,['Tags'])),rows);}
function effects(name,list,o,q){if(!list.length||(o&&!anyChanged(list))||!holds(q,[name].concat(list)))return '';
return '<table><tr><td>'+name+'</td>'+list.map(function(v){return cell(v);}).join('')+'</tr></table>';}
function move(m,o,q){if(holds(q,[m[0],m[1],tags(m[2])]))q='';var html='';
if((!o||changed(m[3]))&&holds(q,['Frame Speed Multiplier',m[3]]))html+='<table><tr><td>Frame Speed Multiplier</td>'+cell(m[3],true)+'</tr></table>';
html+=records('hitbox',m[4],D.hitbox,o,q)+records('throw',m[5],D.throw,o,q)+
effects('GFX',m[6],o,q)+effects('SFX',m[7],o,q)+effects('Auras',m[8],o,q);
return html&&'<div class="move"><h4>'+esc(m[0])+' \u2014 '+esc(m[1])+'</h4><div class="t">'+esc(tags(m[2]))+'</div>'+html+'</div>';}
function fighter(f,o,q){if(holds(q,[f.name]))q='';var rows=[];f.attributes.forEach(function(a){
if(o&&!changed(a[1]))return;if(!holds(q,[a[0],tags(a[2]),a[1]]))return;
rows.push('<tr><td>'+esc(a[0])+'</td>'+cell(a[1],a[3])+'<td class="t">'+esc(tags(a[2]))+'</td></tr>');});
var moves=f.moves.map(function(m){return move(m,o,q);}).join('');
var body=table('<th>Attribute</th><th>New (source)</th><th>Tags</th>',rows)+moves;
return '<section class="fighter" id="f-'+esc(f.name)+'" data-name="'+esc(f.name)+'"><h2>'+esc(f.name)+'</h2>'+
(body||'<p class="none">'+(q?'Nothing matches the search.':'No value differs from the source.')+'</p>')+'</section>';}
// The first fighters are drawn at once and the rest a few at a time after, so the top of the page
// shows and answers while a large run's tables are still being built; a new render drops the old.
var drawing=0;
// `upto`: a fighter drawn at once with all before it, so a jump to it finds its section.
function render(upto){var who=menu.value,o=only.checked,q=search.value.trim().toLowerCase(),mine=++drawing;
document.body.classList.toggle('only',o);
var list=D.fighters.filter(function(f){return !who||f.name===who;}),first=2;out.innerHTML='';
list.forEach(function(f,i){if(f.name===upto)first=Math.max(first,i+1);});
(function draw(from,count){if(mine!==drawing)return;
out.insertAdjacentHTML('beforeend',list.slice(from,from+count).map(function(f){return fighter(f,o,q);}).join(''));
if(from+count<list.length)setTimeout(function(){draw(from+count,3);},0);else if(window.performance&&performance.mark)performance.mark('fighters-drawn');})(0,first);}
var preset=new URLSearchParams(location.hash.slice(1)),note_text='';
if(preset.has('fighter')){var want=preset.get('fighter').toLowerCase(),found=D.fighters.filter(function(f){return f.name.toLowerCase()===want;});
if(found.length)menu.value=found[0].name;else note_text='No fighter is named \u201c'+preset.get('fighter')+'\u201d: showing every fighter.';}
if(preset.has('search'))search.value=preset.get('search');
if(preset.has('view'))only.checked=preset.get('view').toLowerCase()!=='all';
note.textContent=note_text;
var timer=0;search.addEventListener('input',function(){clearTimeout(timer);timer=setTimeout(render,120);});
menu.addEventListener('change',function(){render();});only.addEventListener('change',function(){render();});
// A fighter's link shows that fighter even while another is chosen or the page is still drawing.
document.addEventListener('click',function(e){var a=e.target.closest&&e.target.closest('a[data-name]');if(!a)return;
var name=a.getAttribute('data-name');e.preventDefault();
if(menu.value&&menu.value!==name)menu.value='';
if(!document.getElementById('f-'+name))render(name);
var s=document.getElementById('f-'+name);if(s)s.scrollIntoView();});
[].forEach.call(document.querySelectorAll('button[data-copy]'),function(b){b.addEventListener('click',function(){
var text=document.getElementById(b.getAttribute('data-copy')).textContent;
function done(){b.textContent='Copied';setTimeout(function(){b.textContent='Copy';},1500);}
if(navigator.clipboard)navigator.clipboard.writeText(text).then(done,function(){});});});
render();
},0);
</script>)js";

}  // namespace pebble
