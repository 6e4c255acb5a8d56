// The result screen: the seed hash, the flagset that repeats the game, and the files to save.
const $ = (id) => document.getElementById(id);

export function showResult({ seedHash, flagset, files }, onAgain) {
  $('seed-hash').textContent = seedHash;
  $('result-flagset').textContent = flagset;
  $('files').replaceChildren(
    ...files.map(({ name, blob }) => {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.textContent = `${name} (${blob.size.toLocaleString('en')} bytes)`;
      item.append(link);
      return item;
    }),
  );
  $('again').onclick = onAgain;
}
