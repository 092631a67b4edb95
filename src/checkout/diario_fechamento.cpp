/*
 * Keeps a sale between payment and recording as compact JSON in the local database, split into
 * rows of PDV_DIARIO_VENDA keyed by journal id and part number. Part 0 also holds the state
 * letter, the issuing mode, the coupon number and, once recorded, the local coupon's ids and date.
 * abre, documentoFechado and devolveItens each commit their own work, or roll back on an
 * exception. marcaGravadaLocal and apaga only issue statements inside the caller's transaction.
 * pendentes reads every journal back, joining the parts in order and parsing the text into items
 * and sale data.
 */
#include "checkout/diario_fechamento.h"

#include "base/datas.h"
#include "base/numeros.h"
#include "data/consulta.h"
#include "data/dtm_pdv.h"
#include "data/sql_texto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString TABELA = QStringLiteral("PDV_DIARIO_VENDA");
const QString RECUPERACAO = QStringLiteral("TMP_PREVENDA_ITEM");
// A text column holds at most this much of the sale; a longer one takes more rows.
constexpr int TAMANHO_PARTE = 7000;

QString Int(qint64 n) { return Inteiro_Sql(n); }

// Pairs a JSON key with a pointer to an ItemVenda member, so the same three tables drive both
// writing and reading. Adding a field to a table makes the journal keep it both ways. A field
// named in no table, and not handled by hand, is not kept.
template <typename T>
struct Campo {
    const char* nome;
    T ItemVenda::*membro;
};

const Campo<QString> TEXTOS[] = {
    {"desc_pro", &ItemVenda::desc_pro}, {"ape_pro", &ItemVenda::ape_pro},   {"uni_med", &ItemVenda::uni_med},
    {"icm_prog", &ItemVenda::icm_prog}, {"cod_bar", &ItemVenda::cod_bar},   {"ncm_pro", &ItemVenda::ncm_pro},
    {"cst_icms", &ItemVenda::cst_icms}, {"e_servico", &ItemVenda::e_servico}, {"cfop_pro", &ItemVenda::cfop_pro},
    {"cBenef", &ItemVenda::cBenef},     {"tio_item_scan", &ItemVenda::tio_item_scan},
};
const Campo<double> NUMEROS[] = {
    {"qtd_ven", &ItemVenda::qtd_ven},           {"vlr_uni", &ItemVenda::vlr_uni},
    {"sub_tot", &ItemVenda::sub_tot},           {"aliq_desc", &ItemVenda::aliq_desc},
    {"aliq_icms", &ItemVenda::aliq_icms},       {"vlr_impostos", &ItemVenda::vlr_impostos},
    {"aliq_pis", &ItemVenda::aliq_pis},         {"aliq_cofins", &ItemVenda::aliq_cofins},
    {"vlr_imposto_fed", &ItemVenda::vlr_imposto_fed}, {"vlr_imposto_est", &ItemVenda::vlr_imposto_est},
    {"vlr_uni_cad", &ItemVenda::vlr_uni_cad},   {"aliq_icmsSt", &ItemVenda::aliq_icmsSt},
    {"vlr_c_enc", &ItemVenda::vlr_c_enc},       {"vlr_cus", &ItemVenda::vlr_cus},
    {"vlr_uni_qtd", &ItemVenda::vlr_uni_qtd},   {"qtd_desconto", &ItemVenda::qtd_desconto},
    {"vlr_uni_arm_qtd", &ItemVenda::vlr_uni_arm_qtd}, {"total_desc_qtd", &ItemVenda::total_desc_qtd},
    {"qtd_paga_scan", &ItemVenda::qtd_paga_scan}, {"desc_prom_scan", &ItemVenda::desc_prom_scan},
    {"prec_prom_scan", &ItemVenda::prec_prom_scan}, {"qtd_prom_scan", &ItemVenda::qtd_prom_scan},
    {"vlr_desc_i_scan", &ItemVenda::vlr_desc_i_scan}, {"aliqFcp", &ItemVenda::aliqFcp},
    {"aliq_bc_icm", &ItemVenda::aliq_bc_icm},
};
const Campo<int> INTEIROS[] = {
    {"cod_item", &ItemVenda::cod_item},   {"trib_pc", &ItemVenda::trib_pc},
    {"cod_cest", &ItemVenda::cod_cest},   {"nro_tab", &ItemVenda::nro_tab},
    {"cod_prom_gru", &ItemVenda::cod_prom_gru}, {"cod_prom_scan", &ItemVenda::cod_prom_scan},
};

// cod_pro is written as a decimal string because JSON numbers are doubles, which cannot hold every
// 64-bit integer exactly.
QJsonObject Item_Json(const ItemVenda& it)
{
    QJsonObject o;
    o["cod_pro"] = QString::number(it.cod_pro);
    o["item_ativo"] = it.item_ativo;
    for (const auto& c : TEXTOS)
        o[QLatin1String(c.nome)] = it.*c.membro;
    for (const auto& c : NUMEROS)
        o[QLatin1String(c.nome)] = it.*c.membro;
    for (const auto& c : INTEIROS)
        o[QLatin1String(c.nome)] = it.*c.membro;
    return o;
}

// A key missing from the text leaves its field at the Qt default: an empty string, 0 or false.
ItemVenda Item_De_Json(const QJsonObject& o)
{
    ItemVenda it;
    it.cod_pro = o["cod_pro"].toString().toLongLong();
    it.item_ativo = o["item_ativo"].toBool();
    for (const auto& c : TEXTOS)
        it.*c.membro = o[QLatin1String(c.nome)].toString();
    for (const auto& c : NUMEROS)
        it.*c.membro = o[QLatin1String(c.nome)].toDouble();
    for (const auto& c : INTEIROS)
        it.*c.membro = o[QLatin1String(c.nome)].toInt();
    return it;
}

// The journal id (diario) is not written here. pendentes restores it from the row's dia_id.
QJsonObject Dados_Json(const DadosGravacao& d)
{
    QJsonObject o;
    o["status"] = d.status;
    o["baixaEstoque"] = d.baixaEstoque;
    o["cartaoFidelidade"] = d.cartaoFidelidade;
    o["endereco1"] = d.endereco1;
    o["endereco2"] = d.endereco2;
    o["cpfCnpj"] = d.cpfCnpj;
    o["nomeCliente"] = d.nomeCliente;
    // coo and cliente go as strings for the same reason as cod_pro: 64-bit values must survive
    // JSON's doubles.
    o["coo"] = QString::number(d.coo);
    o["cliente"] = QString::number(d.cliente);
    o["subtotal"] = d.subtotal;
    o["acrescimo"] = d.acrescimo;
    o["desconto"] = d.desconto;
    o["total"] = d.total;
    o["pago"] = d.pago;
    o["troco"] = d.troco;
    o["autorizacoesCartao"] = QJsonArray::fromStringList(d.autorizacoesCartao);
    o["preVenda"] = d.preVenda;
    QJsonArray pagamentos;
    for (const PagamentoGravacao& p : d.pagamentos)
        pagamentos.append(QJsonObject{{"codigo", p.codigo}, {"nome", p.nome}, {"valor", p.valor},
                                      {"aPrazo", p.aPrazo}, {"dias", p.dias}});
    o["pagamentos"] = pagamentos;
    return o;
}

DadosGravacao Dados_De_Json(const QJsonObject& o)
{
    DadosGravacao d;
    d.status = o["status"].toString();
    d.baixaEstoque = o["baixaEstoque"].toString();
    d.cartaoFidelidade = o["cartaoFidelidade"].toString();
    d.endereco1 = o["endereco1"].toString();
    d.endereco2 = o["endereco2"].toString();
    d.cpfCnpj = o["cpfCnpj"].toString();
    d.nomeCliente = o["nomeCliente"].toString();
    d.coo = o["coo"].toString().toLongLong();
    d.cliente = o["cliente"].toString().toLongLong();
    d.subtotal = o["subtotal"].toDouble();
    d.acrescimo = o["acrescimo"].toDouble();
    d.desconto = o["desconto"].toDouble();
    d.total = o["total"].toDouble();
    d.pago = o["pago"].toDouble();
    d.troco = o["troco"].toDouble();
    for (const QJsonValue& v : o["autorizacoesCartao"].toArray())
        d.autorizacoesCartao << v.toString();
    d.preVenda = o["preVenda"].toInt();
    // Each payment is read field by field, and a missing key gives 0, an empty name or false.
    for (const QJsonValue& v : o["pagamentos"].toArray()) {
        const QJsonObject p = v.toObject();
        d.pagamentos.push_back({p["codigo"].toInt(), p["nome"].toString(), p["valor"].toDouble(),
                                p["aPrazo"].toBool(), p["dias"].toInt()});
    }
    return d;
}

}  // namespace

// Negating the id gives the journal's recovery rows a key below zero for any positive id. They
// then never match pre_id=0, the key of the sale in progress: journal 7 keeps its rows under -7.
qint64 Pre_Venda_Do_Diario(qint64 id) { return -id; }

QString Texto_Venda_Diario(const std::vector<ItemVenda>& itens, const DadosGravacao& dados)
{
    QJsonArray lista;
    for (const ItemVenda& it : itens)
        lista.append(Item_Json(it));
    const QJsonObject o{{"dados", Dados_Json(dados)}, {"itens", lista}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// On a parse error, or a top-level value that is not an object, it returns false with both outputs
// untouched. On success, itens is cleared and refilled.
bool Le_Venda_Diario(const QString& texto, std::vector<ItemVenda>& itens, DadosGravacao& dados)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    dados = Dados_De_Json(o["dados"].toObject());
    itens.clear();
    for (const QJsonValue& v : o["itens"].toArray())
        itens.push_back(Item_De_Json(v.toObject()));
    return true;
}

DiarioFechamento::DiarioFechamento(TdtmPDV& pdv) : pdv_(pdv) {}

qint64 DiarioFechamento::abre(const std::vector<ItemVenda>& itens, const DadosGravacao& dados, qint64 cooEsperado,
                              ModoDocumento modo)
{
    qint64 id = 0;
    try {
        // The id comes from the generator before any row is written, so every part and the
        // re-keyed recovery rows share it.
        id = pdv_.BuscaGerador(QStringLiteral("GEN_PDV_DIARIO_VENDA"));
        DadosGravacao d = dados;
        d.diario = id;
        const QString texto = Texto_Venda_Diario(itens, d);
        // The parte == 0 condition forces at least one row even for an empty text. With exactly
        // 14000 characters the loop writes parts 0 and 1, then stops because 2×7000 is not below
        // 14000.
        for (int parte = 0; parte * TAMANHO_PARTE < texto.size() || parte == 0; ++parte) {
            QStringList pares{QStringLiteral("dia_id"), Int(id), QStringLiteral("dia_parte"), Int(parte),
                              QStringLiteral("dia_texto"), texto.mid(parte * TAMANHO_PARTE, TAMANHO_PARTE)};
            // Only part 0 carries the state, the mode and the expected coupon number. Every later
            // update filters on dia_parte=0.
            if (parte == 0)
                pares << QStringLiteral("dia_estado") << QString(QChar(char(EstadoDiario::Fechando)))
                      << QStringLiteral("dia_modo") << QString(QChar(char(modo)))
                      << QStringLiteral("dia_coo") << Int(cooEsperado);
            pdv_.INSERTFILE(TABELA, pares);
        }
        // The sale's recovery rows become the journal's: the next sale's
        // recording deletes only its own.
        pdv_.UPDATEFILE_Matriz(RECUPERACAO, QStringLiteral("pre_id=0"),
                               {QStringLiteral("pre_id"), Int(Pre_Venda_Do_Diario(id))});
    } catch (const std::exception&) {
        // Any exception undoes the inserts and the re-keying together, so the recovery rows stay
        // under pre_id 0 and no partial journal remains.
        pdv_.dtmRollback();
        return 0;
    }
    // A failed commit also returns 0, which the header says means the device must not close its
    // document.
    return pdv_.dtmPdvCommit() ? id : 0;
}

bool DiarioFechamento::documentoFechado(qint64 id, qint64 coo)
{
    try {
        // The coupon number stored now is the one the device reported, and it replaces the
        // expected number written by abre.
        pdv_.UPDATEFILE_Matriz(TABELA, QStringLiteral("dia_id=") + Int(id) + QStringLiteral(" and dia_parte=0"),
                               {QStringLiteral("dia_estado"), QString(QChar(char(EstadoDiario::DocumentoFechado))),
                                QStringLiteral("dia_coo"), Int(coo)});
    } catch (const std::exception&) {
        pdv_.dtmRollback();
        return false;
    }
    return pdv_.dtmPdvCommit();
}

bool DiarioFechamento::devolveItens(qint64 id)
{
    try {
        // The rows are re-keyed to 0 before the journal rows are deleted, in the same commit, so
        // the sale in progress takes the items back.
        pdv_.UPDATEFILE_Matriz(RECUPERACAO, QStringLiteral("pre_id=") + Int(Pre_Venda_Do_Diario(id)),
                               {QStringLiteral("pre_id"), QStringLiteral("0")});
        apaga(id);
    } catch (const std::exception&) {
        pdv_.dtmRollback();
        return false;
    }
    return pdv_.dtmPdvCommit();
}

void DiarioFechamento::marcaGravadaLocal(qint64 id, qint64 coo, qint64 id1, qint64 id2, const QDate& data)
{
    // There is no try here: an exception reaches the caller, whose transaction decides what is
    // undone.
    pdv_.DeleteRegistro(RECUPERACAO, QStringLiteral("pre_id=") + Int(Pre_Venda_Do_Diario(id)));
    // The date uses the same month/day/year pattern as Data_Sql.
    pdv_.UPDATEFILE_Matriz(TABELA, QStringLiteral("dia_id=") + Int(id) + QStringLiteral(" and dia_parte=0"),
                           {QStringLiteral("dia_estado"), QString(QChar(char(EstadoDiario::CaixaPendente))),
                            QStringLiteral("dia_coo"), Int(coo), QStringLiteral("dia_id_1"), Int(id1),
                            QStringLiteral("dia_id_2"), Int(id2), QStringLiteral("dia_data"),
                            Formata_Data(QStringLiteral("MM/DD/AAAA"), data)});
}

void DiarioFechamento::apaga(qint64 id)
{
    // The filter names only dia_id, so every part of the journal is deleted.
    pdv_.DeleteRegistro(TABELA, QStringLiteral("dia_id=") + Int(id));
}

std::vector<VendaDiario> DiarioFechamento::pendentes()
{
    std::vector<VendaDiario> vendas;
    fb::Consulta q(pdv_.ibtPDV);
    // The ordering by dia_id then dia_parte puts each journal's rows together and its parts in
    // sequence, which the concatenation below depends on.
    q.SQL = {QStringLiteral("select dia_id, dia_parte, dia_estado, dia_modo, dia_coo, dia_id_1, dia_id_2, dia_data, "
                            "dia_texto from ") + TABELA + QStringLiteral(" order by dia_id, dia_parte")};
    q.abre();
    QString texto;
    // Parses the text gathered for the last journal. If the text does not parse, that journal
    // keeps no items and default sale data. With no journal read yet it does nothing.
    auto fechaVenda = [&] {
        if (vendas.empty())
            return;
        VendaDiario& v = vendas.back();
        Le_Venda_Diario(texto, v.itens, v.dados);
        // The id is not part of the JSON text, so it is restored from the row key.
        v.dados.diario = v.id;
        texto.clear();
    };
    for (; !q.eof(); q.proximo()) {
        const qint64 id = q.campo(QStringLiteral("dia_id")).asInteger();
        // A new dia_id first closes the previous journal, so its text is parsed before texto is
        // reused.
        if (vendas.empty() || vendas.back().id != id) {
            fechaVenda();
            VendaDiario v;
            v.id = id;
            vendas.push_back(v);
        }
        VendaDiario& v = vendas.back();
        if (q.campo(QStringLiteral("dia_parte")).asInteger() == 0) {
            const QString estado = q.campo(QStringLiteral("dia_estado")).asString();
            const QString modo = q.campo(QStringLiteral("dia_modo")).asString();
            // An empty state reads as 'F' and an empty mode as 'E'. Otherwise the first character
            // is taken as the enum's letter.
            v.estado = EstadoDiario(estado.isEmpty() ? 'F' : estado.at(0).toLatin1());
            v.modo = ModoDocumento(modo.isEmpty() ? 'E' : modo.at(0).toLatin1());
            v.coo = q.campo(QStringLiteral("dia_coo")).asInteger();
            v.id1 = q.campo(QStringLiteral("dia_id_1")).asInteger();
            v.id2 = q.campo(QStringLiteral("dia_id_2")).asInteger();
            v.data = q.campo(QStringLiteral("dia_data")).asDate();
        }
        // Text is appended for every part, part 0 included, in the order the query returns them.
        texto += q.campo(QStringLiteral("dia_texto")).asString();
    }
    // The last journal has no following id to close it, so it is closed after the loop.
    fechaVenda();
    q.fecha();
    return vendas;
}
