// The older product line's tables read by name: Paradox tables written here
// with pxlib's own writer, their CSV twins giving the same records, the
// folder and table names matched in any case, and the files refused with a
// clear message (missing, truncated, not a table, bad lines).

#include "platform/migracao/TabelaLinhaAntiga.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

extern "C" {
#include <paradox.h>
}

namespace zorv {
namespace {

// One column of a Paradox table to write: name, pxlib type, length.
struct TlaCampoPx {
    const char *nome;
    char tipo;
    int tamanho;
};
// One value per column; an invalid QVariant leaves the field null. Texts
// are given as the bytes of the table's code page.
using TlaRegistroPx = std::vector<QVariant>;

void tlaGravaParadox(const QString &arquivo, const std::vector<TlaCampoPx> &campos,
                  const std::vector<TlaRegistroPx> &registros, int codePage = 1252)
{
    pxdoc_t *doc = PX_new();
    ASSERT_NE(doc, nullptr);
    auto *pxf = static_cast<pxfield_t *>(doc->malloc(doc, campos.size() * sizeof(pxfield_t), "campos"));
    int tamanho = 0;
    for (size_t i = 0; i < campos.size(); ++i) {
        pxf[i].px_fname = PX_strdup(doc, campos[i].nome);
        pxf[i].px_ftype = campos[i].tipo;
        pxf[i].px_flen = campos[i].tamanho;
        pxf[i].px_fdc = 0;
        tamanho += campos[i].tamanho;
    }
    ASSERT_EQ(PX_create_file(doc, pxf, int(campos.size()), QFile::encodeName(arquivo).constData(),
                             pxfFileTypNonIndexDB),
              0);
    PX_set_value(doc, "codepage", float(codePage));
    std::vector<char> dados(static_cast<size_t>(tamanho));
    for (const TlaRegistroPx &r : registros) {
        std::fill(dados.begin(), dados.end(), 0);
        int pos = 0;
        for (size_t i = 0; i < campos.size(); ++i) {
            char *p = dados.data() + pos;
            const QVariant &v = r[i];
            pos += campos[i].tamanho;
            if (!v.isValid())
                continue;
            switch (campos[i].tipo) {
            case pxfAlpha: {
                QByteArray b = v.toByteArray();
                PX_put_data_alpha(doc, p, campos[i].tamanho, b.data());
                break;
            }
            case pxfShort: PX_put_data_short(doc, p, 2, short(v.toInt())); break;
            case pxfLong: PX_put_data_long(doc, p, 4, v.toInt()); break;
            case pxfNumber:
            case pxfCurrency: PX_put_data_double(doc, p, 8, v.toDouble()); break;
            case pxfLogical: PX_put_data_byte(doc, p, 1, v.toBool() ? 1 : 0); break;
            case pxfDate: {
                const QDate d = v.toDate();
                PX_put_data_long(doc, p, 4, int(PX_GregorianToSdn(d.year(), d.month(), d.day()) - 1721425));
                break;
            }
            default: FAIL() << "tipo não usado nos testes";
            }
        }
        ASSERT_GE(PX_put_record(doc, dados.data()), 0);
    }
    PX_close(doc);
    PX_delete(doc);
}

void tlaGravaArquivo(const QString &arquivo, const QByteArray &conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// The chart fields the chart-mapping engine reads.
const std::vector<TlaCampoPx> &tlaCamposTpla()
{
    static const std::vector<TlaCampoPx> c = {
        {"bdCTACUR", pxfLong, 4},     {"bdCTALON", pxfAlpha, 30},   {"bdNOMCTA", pxfAlpha, 40},
        {"bdAPELIDO", pxfAlpha, 20},  {"bdTIPCTA", pxfAlpha, 1},    {"bdRELATORIO", pxfShort, 2},
        {"bdTPCONTAUNICAPARTI", pxfShort, 2},
    };
    return c;
}

// Out of classification order on purpose; two rows share "1.1.01" (their
// order must survive the sort); the alias and report of one are null.
std::vector<TlaRegistroPx> tlaRegistrosTpla()
{
    const QVariant nulo;
    return {
        {10, QByteArray("2"), QByteArray("Passivo"), QByteArray("PAS"), QByteArray("T"), 2, nulo},
        {3, QByteArray("1.1.01"), QByteArray("Caixa"), QByteArray("CX"), QByteArray("a"), nulo, 1},
        {1, QByteArray("1"), QByteArray("Ativo"), QByteArray("ATV"), QByteArray("T"), 1, nulo},
        {4, QByteArray("1.1.01"), QByteArray("Aplica\xe7\xe3o Financeira"), nulo, QByteArray("A"), 2, 0},
        {2, QByteArray("1.1"), QByteArray("Circulante"), QByteArray("CIRC"), QByteArray("T"), 2, nulo},
    };
}

// The same rows as the CSV twin, in Windows-1252 like the older line's
// exports.
QByteArray tlaCsvTpla()
{
    return QByteArray("bdCTACUR:I;bdCTALON;bdNOMCTA;bdAPELIDO;bdTIPCTA;bdRELATORIO:I;bdTPCONTAUNICAPARTI:I\r\n"
                      "10;2;Passivo;PAS;T;2;\r\n"
                      "3;1.1.01;Caixa;CX;a;;1\r\n"
                      "1;1;Ativo;ATV;T;1\r\n"
                      "4;1.1.01;Aplica\xe7\xe3o Financeira;;A;2;0\r\n"
                      "2;1.1;Circulante;CIRC;T;2;\r\n");
}

QStringList tlaRegistrosComoTexto(const TTabelaLinhaAntiga &t)
{
    QStringList r;
    for (int i = 0; i < t.RecordCount(); ++i) {
        QStringList campos;
        for (const QString &c : t.NomesCampos()) {
            const QVariant v = t.Valor(i, c);
            campos << (v.isNull() ? QStringLiteral("<nulo>")
                                  : QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()), v.toString()));
        }
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

QString tlaMensagemDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EMigracao &e) {
        return e.message();
    }
    return QStringLiteral("<sem erro>");
}

class TabelaLinhaAntigaTest : public ::testing::Test {
protected:
    QString pasta(const QString &relativa)
    {
        const QString p = m_dir.filePath(relativa);
        EXPECT_TRUE(QDir().mkpath(p));
        return p;
    }
    QTemporaryDir m_dir;
};

TEST_F(TabelaLinhaAntigaTest, ParadoxDoPlanoLidoPorNomeEmQualquerCaixaEOrdenadoDeFormaEstavel)
{
    tlaGravaParadox(pasta(QStringLiteral("QZM/zorv/Empresas")) + QStringLiteral("/TPLA0007.DB"), tlaCamposTpla(),
                 tlaRegistrosTpla());
    // Either separator and any case, component by component.
    const QString caminho = m_dir.path() + QStringLiteral("\\qzm\\ZORV/EMPRESAS\\");
    const auto t = TTabelaLinhaAntiga::Abre(caminho, QStringLiteral("tpla0007"));

    EXPECT_TRUE(t->Arquivo().endsWith(QStringLiteral("/QZM/zorv/Empresas/TPLA0007.DB"))) << t->Arquivo().toStdString();
    EXPECT_EQ(t->NomesCampos(), QStringList({"bdCTACUR", "bdCTALON", "bdNOMCTA", "bdAPELIDO", "bdTIPCTA",
                                             "bdRELATORIO", "bdTPCONTAUNICAPARTI"}));
    EXPECT_TRUE(t->ExisteCampo(QStringLiteral("BDRELATORIO")));
    EXPECT_FALSE(t->ExisteCampo(QStringLiteral("bdGRUPO")));
    ASSERT_EQ(t->RecordCount(), 5);

    // The file's own order first.
    EXPECT_EQ(t->Valor(0, QStringLiteral("bdctacur")), QVariant(qlonglong(10)));
    EXPECT_EQ(t->Valor(0, QStringLiteral("bdTIPCTA")).typeId(), QMetaType::QString);
    EXPECT_TRUE(t->IsNull(1, QStringLiteral("bdRELATORIO")));
    EXPECT_EQ(t->Inteiro(1, QStringLiteral("bdTPCONTAUNICAPARTI")), 1);
    EXPECT_EQ(t->Inteiro(3, QStringLiteral("bdTPCONTAUNICAPARTI")), 0);  // zero is a value, not null
    EXPECT_TRUE(t->IsNull(3, QStringLiteral("bdAPELIDO")));
    EXPECT_EQ(t->Texto(3, QStringLiteral("bdAPELIDO")), QString());
    EXPECT_EQ(t->Texto(3, QStringLiteral("bdNOMCTA")), QStringLiteral("Aplicação Financeira"));

    t->OrdenaPor(QStringLiteral("BDCTALON"));
    QStringList ordem;
    for (int i = 0; i < t->RecordCount(); ++i)
        ordem << t->Texto(i, QStringLiteral("bdCTALON")) + QLatin1Char('#') + t->Texto(i, QStringLiteral("bdCTACUR"));
    EXPECT_EQ(ordem, QStringList({"1#1", "1.1#2", "1.1.01#3", "1.1.01#4", "2#10"}));

    // Ordering by an integer field is numeric (10 after 4), nulls first.
    t->OrdenaPor(QStringLiteral("bdCTACUR"));
    EXPECT_EQ(t->Inteiro(4, QStringLiteral("bdCTACUR")), 10);
    t->OrdenaPor(QStringLiteral("bdRELATORIO"));
    EXPECT_EQ(t->Inteiro(0, QStringLiteral("bdCTACUR")), 3);
}

TEST_F(TabelaLinhaAntigaTest, GemeoCsvDaOsMesmosRegistrosQueOParadox)
{
    tlaGravaParadox(pasta(QStringLiteral("db")) + QStringLiteral("/TPLA0007.DB"), tlaCamposTpla(), tlaRegistrosTpla());
    tlaGravaArquivo(pasta(QStringLiteral("csv")) + QStringLiteral("/tpla0007.CSV"), tlaCsvTpla());
    const auto db = TTabelaLinhaAntiga::Abre(m_dir.filePath(QStringLiteral("db")), QStringLiteral("TPLA0007"));
    const auto csv = TTabelaLinhaAntiga::Abre(m_dir.filePath(QStringLiteral("csv")), QStringLiteral("TPLA0007"));
    EXPECT_TRUE(csv->Arquivo().endsWith(QStringLiteral("tpla0007.CSV")));
    EXPECT_EQ(csv->NomesCampos(), db->NomesCampos());
    EXPECT_EQ(tlaRegistrosComoTexto(*csv), tlaRegistrosComoTexto(*db));
    db->OrdenaPor(QStringLiteral("bdCTALON"));
    csv->OrdenaPor(QStringLiteral("bdCTALON"));
    EXPECT_EQ(tlaRegistrosComoTexto(*csv), tlaRegistrosComoTexto(*db));

    // With both in one folder the table itself is read.
    tlaGravaArquivo(m_dir.filePath(QStringLiteral("db/TPLA0007.csv")), QByteArray("bdCTACUR:I\n99\n"));
    EXPECT_EQ(TTabelaLinhaAntiga::Abre(m_dir.filePath(QStringLiteral("db")), QStringLiteral("TPLA0007"))->RecordCount(),
              5);
}

TEST_F(TabelaLinhaAntigaTest, CentrosDeCustoEmCodePage850)
{
    const std::vector<TlaCampoPx> campos = {
        {"bdCTACUR", pxfLong, 4}, {"bdCTALON", pxfAlpha, 20}, {"bdNOMCTA", pxfAlpha, 40},
        {"bdAPELIDO", pxfAlpha, 10}, {"bdTIPCTA", pxfAlpha, 1},
    };
    tlaGravaParadox(pasta(QStringLiteral("cc")) + QStringLiteral("/TPCC0007.DB"), campos,
                 {{1, QByteArray("1"), QByteArray("Administra\x87\xc6o"), QByteArray("ADM"), QByteArray("T")},
                  {2, QByteArray("1.01"), QByteArray("Ger\x88ncia \x90xito"), QVariant(), QByteArray("X")}},
                 850);
    const auto t = TTabelaLinhaAntiga::Abre(m_dir.filePath(QStringLiteral("cc")), QStringLiteral("TPCC0007"));
    ASSERT_EQ(t->RecordCount(), 2);
    EXPECT_EQ(t->Texto(0, QStringLiteral("bdNOMCTA")), QStringLiteral("Administração"));
    EXPECT_EQ(t->Texto(1, QStringLiteral("bdNOMCTA")), QStringLiteral("Gerência Éxito"));
    EXPECT_EQ(t->Texto(1, QStringLiteral("bdTIPCTA")), QStringLiteral("X"));
}

TEST_F(TabelaLinhaAntigaTest, TiposDeDataLogicoENumeroIguaisNosDoisLeitores)
{
    const std::vector<TlaCampoPx> campos = {
        {"bdDATA", pxfDate, 4}, {"bdATIVO", pxfLogical, 1}, {"bdVALOR", pxfCurrency, 8}, {"bdTAXA", pxfNumber, 8}};
    tlaGravaParadox(pasta(QStringLiteral("db")) + QStringLiteral("/TLAN0001.DB"), campos,
                 {{QDate(2019, 12, 31), true, 1234.56, 0.5},
                  {QDate(2020, 2, 29), false, -7.25, QVariant()},
                  {QVariant(), QVariant(), QVariant(), 3.0}});
    tlaGravaArquivo(pasta(QStringLiteral("csv")) + QStringLiteral("/TLAN0001.csv"),
                 QByteArray("bdDATA:D;bdATIVO:L;bdVALOR:N;bdTAXA:N\n"
                            "31/12/2019;T;1234.56;0,5\n"
                            "2020-02-29;F;-7,25;\n"
                            ";;;3\n"));
    for (const char *sub : {"db", "csv"}) {
        SCOPED_TRACE(sub);
        const auto t = TTabelaLinhaAntiga::Abre(m_dir.filePath(QString::fromLatin1(sub)), QStringLiteral("TLAN0001"));
        ASSERT_EQ(t->RecordCount(), 3);
        EXPECT_EQ(t->Data(0, QStringLiteral("bdDATA")), QDate(2019, 12, 31));
        EXPECT_EQ(t->Texto(1, QStringLiteral("bdDATA")), QStringLiteral("29/02/2020"));
        EXPECT_FALSE(t->Data(2, QStringLiteral("bdDATA")).isValid());
        EXPECT_EQ(t->Logico(0, QStringLiteral("bdATIVO")), true);
        EXPECT_EQ(t->Logico(1, QStringLiteral("bdATIVO")), false);  // false is a value, not null
        EXPECT_EQ(t->Logico(2, QStringLiteral("bdATIVO")), std::nullopt);
        EXPECT_EQ(t->Numero(0, QStringLiteral("bdVALOR")), 1234.56);
        EXPECT_EQ(t->Texto(1, QStringLiteral("bdVALOR")), QStringLiteral("-7.25"));
        EXPECT_EQ(t->Numero(1, QStringLiteral("bdTAXA")), std::nullopt);
        EXPECT_EQ(t->Inteiro(2, QStringLiteral("bdTAXA")), 3);
        t->OrdenaPor(QStringLiteral("bdDATA"));
        EXPECT_EQ(t->Texto(2, QStringLiteral("bdDATA")), QStringLiteral("29/02/2020"));
    }
}

TEST_F(TabelaLinhaAntigaTest, CsvSemTiposEmUtf8)
{
    tlaGravaArquivo(pasta(QStringLiteral("csv")) + QStringLiteral("/TPCC0002.csv"),
                 QByteArray("\xef\xbb\xbf"
                            "bdCTACUR;bdNOMCTA;bdTIPCTA\n"
                            "\n"
                            " 7 ;Manutenção;A\n"
                            "abc;Só nome\n"));
    const auto t = TTabelaLinhaAntiga::Abre(m_dir.filePath(QStringLiteral("csv")), QStringLiteral("TPCC0002"));
    ASSERT_EQ(t->RecordCount(), 2);  // the blank line is no record
    EXPECT_EQ(t->Valor(0, QStringLiteral("bdCTACUR")), QVariant(QStringLiteral(" 7 ")));
    EXPECT_EQ(t->Inteiro(0, QStringLiteral("bdCTACUR")), 7);
    EXPECT_EQ(t->Inteiro(1, QStringLiteral("bdCTACUR")), std::nullopt);
    EXPECT_EQ(t->Texto(0, QStringLiteral("bdNOMCTA")), QStringLiteral("Manutenção"));
    EXPECT_TRUE(t->IsNull(1, QStringLiteral("bdTIPCTA")));  // a short line leaves its last fields null
}

TEST_F(TabelaLinhaAntigaTest, ArquivosENomesRecusados)
{
    const QString dir = pasta(QStringLiteral("dados"));
    tlaGravaParadox(dir + QStringLiteral("/TPLA0007.DB"), tlaCamposTpla(), tlaRegistrosTpla());
    tlaGravaArquivo(dir + QStringLiteral("/LARGA.csv"), QByteArray("a;b\n1;2\n1;2;3\n"));
    tlaGravaArquivo(dir + QStringLiteral("/TIPADA.csv"), QByteArray("bdCTACUR:I;bdNOMCTA\n1;x\n1a;y\n"));
    tlaGravaArquivo(dir + QStringLiteral("/TIPO.csv"), QByteArray("bdCTACUR:Z\n1\n"));
    tlaGravaArquivo(dir + QStringLiteral("/DUPLA.csv"), QByteArray("bdA;BDa\n"));
    tlaGravaArquivo(dir + QStringLiteral("/VAZIA.csv"), QByteArray(""));
    tlaGravaArquivo(dir + QStringLiteral("/BINARIA.csv"), QByteArray("a\0b\n", 4));

    const auto abre = [&](const QString &pasta, const QString &nome) {
        return tlaMensagemDe([&] { TTabelaLinhaAntiga::Abre(pasta, nome); });
    };
    struct Caso {
        QString pasta, nome, mensagem;
    };
    const std::vector<Caso> casos = {
        {dir, "TPLA0009", "O arquivo " + dir + "/TPLA0009.DB não foi encontrado."},
        {dir + "/nada", "TPLA0007", "A pasta " + dir + "/nada não foi encontrada."},
        {"", "TPLA0007", "A pasta da tabela não foi informada."},
        {dir, "../dados/TPLA0007", "Nome de tabela inválido: \"../dados/TPLA0007\"."},
        {dir, "TPLA\\0007", "Nome de tabela inválido: \"TPLA\\0007\"."},
        {dir, "TPLA0007.DB", "Nome de tabela inválido: \"TPLA0007.DB\"."},
        {dir, "", "Nome de tabela inválido: \"\"."},
        {dir, "LARGA", "Arquivo " + dir + "/LARGA.csv, linha 3: a linha tem 3 campos e o cabeçalho, 2."},
        {dir, "TIPADA", "Arquivo " + dir + "/TIPADA.csv, linha 3: o campo \"bdCTACUR\" não é um número inteiro: \"1a\"."},
        {dir, "TIPO", "Arquivo " + dir + "/TIPO.csv, linha 1: tipo \"Z\" desconhecido no campo \"bdCTACUR\"."},
        {dir, "DUPLA", "Arquivo " + dir + "/DUPLA.csv, linha 1: o campo \"BDa\" aparece duas vezes no cabeçalho."},
        {dir, "VAZIA", "O arquivo " + dir + "/VAZIA.csv não tem a linha de cabeçalho com os nomes dos campos."},
        {dir, "BINARIA", "O arquivo " + dir + "/BINARIA.csv não é um arquivo de texto."},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(abre(c.pasta, c.nome), c.mensagem) << c.nome.toStdString();

    const auto t = TTabelaLinhaAntiga::Abre(dir, QStringLiteral("TPLA0007"));
    const QString semCampo = "A tabela " + dir + "/TPLA0007.DB não tem o campo bdGRUPO.";
    EXPECT_EQ(tlaMensagemDe([&] { t->Valor(0, QStringLiteral("bdGRUPO")); }), semCampo);
    EXPECT_EQ(tlaMensagemDe([&] { t->OrdenaPor(QStringLiteral("bdGRUPO")); }), semCampo);
    EXPECT_EQ(tlaMensagemDe([&] { t->Valor(5, QStringLiteral("bdCTACUR")); }),
              "A tabela " + dir + "/TPLA0007.DB não tem o registro 6.");
}

TEST_F(TabelaLinhaAntigaTest, ParadoxTruncadoOuInvalidoDaErroClaro)
{
    const QString dir = pasta(QStringLiteral("px"));
    const QString original = dir + QStringLiteral("/ORIGINAL.DB");
    // Enough records for several data blocks.
    std::vector<TlaRegistroPx> muitos;
    for (int i = 1; i <= 400; ++i)
        muitos.push_back({i, QByteArray::number(i), QByteArray("Conta ") + QByteArray::number(i), QVariant(),
                          QByteArray("A"), 1, QVariant()});
    tlaGravaParadox(original, tlaCamposTpla(), muitos);
    QFile f(original);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();
    ASSERT_GT(inteiro.size(), 8192);
    EXPECT_EQ(TTabelaLinhaAntiga::Abre(dir, QStringLiteral("ORIGINAL"))->RecordCount(), 400);

    const std::vector<std::pair<const char *, QByteArray>> casos = {
        {"VAZIO", QByteArray()},
        {"CABECALHO", inteiro.left(40)},
        {"SODADOS", inteiro.left(2048 + 100)},
        {"METADE", inteiro.left(inteiro.size() / 2)},
        {"QUASE", inteiro.left(inteiro.size() - 1)},
        {"LIXO", QByteArray(4096, '\x7f')},
        {"TEXTO", QByteArray("bdCTACUR;bdCTALON\n1;1\n")},
    };
    for (const auto &[nome, conteudo] : casos) {
        SCOPED_TRACE(nome);
        const QString arquivo = dir + QLatin1Char('/') + QLatin1String(nome) + QStringLiteral(".DB");
        tlaGravaArquivo(arquivo, conteudo);
        const QString m = tlaMensagemDe([&] { TTabelaLinhaAntiga::Abre(dir, QLatin1String(nome)); });
        EXPECT_TRUE(m.startsWith("O arquivo " + arquivo + " não é uma tabela Paradox válida ou está danificado: "))
            << m.toStdString();
    }
}

// Every byte of the header and of the first data block spoiled in turn:
// each file is either read or refused with the message, never a crash or
// a read past the file (run under the sanitizers).
TEST_F(TabelaLinhaAntigaTest, ParadoxAdulteradoNuncaDerrubaOLeitor)
{
    const QString dir = pasta(QStringLiteral("adulterado"));
    const QString original = dir + QStringLiteral("/BOM.DB");
    tlaGravaParadox(original, tlaCamposTpla(), tlaRegistrosTpla());
    QFile f(original);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();
    const QString arquivo = dir + QStringLiteral("/RUIM.DB");
    int recusados = 0;
    for (qsizetype i = 0; i < inteiro.size(); i += (i < 0x200 ? 1 : 61)) {
        for (const char novo : {'\x00', '\xff'}) {
            if (inteiro[i] == novo)
                continue;
            QByteArray ruim = inteiro;
            ruim[i] = novo;
            tlaGravaArquivo(arquivo, ruim);
            try {
                const auto t = TTabelaLinhaAntiga::Abre(dir, QStringLiteral("RUIM"));
                for (int r = 0; r < t->RecordCount(); ++r)
                    for (const QString &c : t->NomesCampos())
                        (void)t->Texto(r, c);
            } catch (const EMigracao &e) {
                ++recusados;
                EXPECT_TRUE(e.message().startsWith("O arquivo " + arquivo)) << e.message().toStdString();
            }
        }
    }
    EXPECT_GT(recusados, 0);
}

} // namespace
} // namespace zorv
