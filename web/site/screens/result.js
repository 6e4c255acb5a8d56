// The result screen: the seed hash, the flagset that repeats the game, and the files to save.
// Each file downloads from its link; where the browser has a save-file picker, "Save as…" streams
// it to the file the player picks instead.
const $ = (id) => document.getElementById(id);

async function saveAs(name, blob) {
  try {
    const handle = await window.showSaveFilePicker({ suggestedName: name });
    await blob.stream().pipeTo(await handle.createWritable());
  } catch (error) {
    if (error.name !== 'AbortError') throw error;
  }
}

function fileItem({ name, blob }) {
  const item = document.createElement('li');
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.textContent = `${name} (${blob.size.toLocaleString('en')} bytes)`;
  item.append(link);
  if (window.showSaveFilePicker) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Save as…';
    button.onclick = () => saveAs(name, blob);
    item.append(' ', button);
  }
  return item;
}

export function showResult({ seedHash, flagset, files }, onAgain) {
  $('seed-hash').textContent = seedHash;
  $('result-flagset').textContent = flagset;
  $('files').replaceChildren(...files.map(fileItem));
  $('again').onclick = onAgain;
}
